#pragma once
// Half-width forms of full-width text.
#include <string>
#include <string_view>

// The UTF-8 text with every full-width ASCII form (U+FF01 to U+FF5E) turned into its ASCII character
// and the ideographic space (U+3000) into a space. Everything else, invalid bytes included, is
// copied unchanged.
std::string ToHalfWidthText(std::string_view utf8);
