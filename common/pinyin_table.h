#pragma once
// The generated table behind PinyinInitials (common/pinyin_table.cpp, made by
// scripts/gen_pinyin_table.py): the GB2312 Hanzi in ascending code-point order and, at the same
// index, the first letter of the character's customary pinyin reading.
#include <cstddef>

extern const std::size_t kPinyinTableSize;
extern const char16_t kPinyinCodePoints[];
extern const char kPinyinLetters[];
