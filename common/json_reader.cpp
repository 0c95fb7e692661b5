#include "common/json_reader.h"

// RapidJSON's member iterators predate C++20's rewritten comparisons; clang warns at every loop.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wambiguous-reversed-operator"
#endif

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "common/gbk.h"

using Value = rapidjson::Value;
using Dom = rapidjson::Document;
using Allocator = Dom::AllocatorType;

struct JsonReader::Document {
    Dom dom;
    bool defined = true;  // false after a failed parse: there is no document at all

    Document() { dom.SetObject(); }
};

namespace {

// Recursive descent is safe here: the handler stops the parse before the nesting passes kJsonMaxDepth.
// Texts must be valid UTF-8: an answer in another charset that slipped through does not parse.
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

// Largest gap of nulls that writing past the end of an array may fill.
constexpr std::size_t kMaxArrayGap = 1 << 20;

// ---------------------------------------------------------------------------------------------
// Parsing with a depth limit: the handler refuses to go deeper than kJsonMaxDepth, which also bounds
// the parser's recursion.

struct DepthLimitedHandler {
    Dom& doc;
    int depth = 0;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return ++depth <= kJsonMaxDepth && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return ++depth <= kJsonMaxDepth && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        return doc.EndArray(n);
    }
};

struct ParseOutcome {
    rapidjson::ParseErrorCode code = rapidjson::kParseErrorNone;
    std::size_t offset = 0;
    bool tooDeep = false;
};

// JavaScript objects keep one value per name: a later duplicate replaces the earlier value in the
// earlier position.
void RemoveDuplicateMembers(Value& v) {
    if (v.IsArray()) {
        for (auto& item : v.GetArray()) RemoveDuplicateMembers(item);
        return;
    }
    if (!v.IsObject()) return;
    for (auto m = v.MemberBegin(); m != v.MemberEnd();) {
        RemoveDuplicateMembers(m->value);
        auto first = v.MemberBegin();
        for (; first != m; ++first) {
            if (first->name.GetStringLength() == m->name.GetStringLength() &&
                std::memcmp(first->name.GetString(), m->name.GetString(), m->name.GetStringLength()) == 0)
                break;
        }
        if (first != m) {
            first->value = m->value;  // moves
            m = v.EraseMember(m);
        } else {
            ++m;
        }
    }
}

bool HasDuplicateCandidates(const Value& v);

// Checks cheaply whether any object could hold a duplicate name (most documents have none).
bool ObjectHasDuplicate(const Value& v) {
    const auto n = v.MemberCount();
    if (n < 2) return false;
    if (n <= 16) {
        for (auto a = v.MemberBegin(); a != v.MemberEnd(); ++a)
            for (auto b = a + 1; b != v.MemberEnd(); ++b)
                if (a->name == b->name) return true;
        return false;
    }
    std::vector<std::string_view> names;
    names.reserve(n);
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m)
        names.emplace_back(m->name.GetString(), m->name.GetStringLength());
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

bool HasDuplicateCandidates(const Value& v) {
    if (v.IsArray()) {
        for (const auto& item : v.GetArray())
            if ((item.IsObject() || item.IsArray()) && HasDuplicateCandidates(item)) return true;
        return false;
    }
    if (!v.IsObject()) return false;
    if (ObjectHasDuplicate(v)) return true;
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m)
        if ((m->value.IsObject() || m->value.IsArray()) && HasDuplicateCandidates(m->value)) return true;
    return false;
}

// Parses strict JSON into doc (using doc's allocator). On failure doc's value is left null.
ParseOutcome ParseInto(Dom& doc, std::string_view text) {
    ParseOutcome out;
    rapidjson::MemoryStream is(text.data(), text.size());
    DepthLimitedHandler handler{doc};
    rapidjson::Reader reader;
    auto generate = [&](Dom& d) {
        (void)d;
        rapidjson::ParseResult r = reader.Parse<kParseFlags>(is, handler);
        if (r.IsError()) {
            out.code = r.Code();
            out.offset = r.Offset();
            out.tooDeep = handler.depth > kJsonMaxDepth;
            return false;
        }
        return true;
    };
    doc.Populate(generate);
    if (out.code == rapidjson::kParseErrorNone && is.Tell() != text.size()) {
        out.code = rapidjson::kParseErrorDocumentRootNotSingular;  // a NUL byte ended the text early
        out.offset = is.Tell();
    }
    if (out.code != rapidjson::kParseErrorNone) {
        doc.SetNull();
        return out;
    }
    if (HasDuplicateCandidates(doc)) RemoveDuplicateMembers(doc);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Paths.

struct StepRef {
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
};

// A canonical array index ("0", "12", not "012" or "-1").
bool CanonicalIndex(std::string_view s, std::size_t& index) {
    if (s.empty() || s.size() > 10) return false;
    if (s.size() > 1 && s[0] == '0') return false;
    std::size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    if (v > 4294967294u) return false;
    index = v;
    return true;
}

class StepList {
  public:
    StepList() {}
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    // Fields are stored one by one (copying a freshly built step stalls on its partial writes).
    void Push(std::string_view key, std::size_t index, bool isIndex) {
        if (size_ < kInline) {
            StepRef& s = inline_[size_];
            s.key = key;
            s.index = index;
            s.isIndex = isIndex;
        } else {
            more_.push_back(StepRef{key, index, isIndex});
        }
        ++size_;
    }
    std::size_t Size() const { return size_; }
    const StepRef& operator[](std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    // Keeps decoded key texts alive as long as the list.
    std::string_view Keep(std::string s) {
        store_.push_back(std::make_unique<std::string>(std::move(s)));
        return *store_.back();
    }

  private:
    static constexpr std::size_t kInline = 8;
    union {  // left uninitialised: only the first size_ entries are ever read
        StepRef inline_[kInline];
    };
    std::vector<StepRef> more_;
    std::vector<std::unique_ptr<std::string>> store_;
    std::size_t size_ = 0;
};

struct NameBytes {
    bool table[256] = {};
    constexpr NameBytes() {
        for (int c = 0; c < 256; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '$' || c >= 0x80;
    }
};
constexpr NameBytes kNameBytes;

inline bool IsNameByte(unsigned char c) {
    return kNameBytes.table[c];
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted name starting at text[i] (the quote); i ends after the closing quote.
bool ReadQuoted(std::string_view text, std::size_t& i, StepList& steps, std::string_view& key) {
    const char quote = text[i++];
    const std::size_t start = i;
    bool escaped = false;
    while (i < text.size() && text[i] != quote) {
        if (text[i] == '\\') {
            escaped = true;
            if (++i >= text.size()) return false;
        }
        ++i;
    }
    if (i >= text.size()) return false;
    if (!escaped) {
        key = text.substr(start, i - start);
        ++i;
        return true;
    }
    std::string s;
    for (std::size_t j = start; j < i; ++j) {
        char c = text[j];
        if (c != '\\') {
            s += c;
            continue;
        }
        c = text[++j];
        switch (c) {
            case 'n':
                s += '\n';
                break;
            case 'r':
                s += '\r';
                break;
            case 't':
                s += '\t';
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'v':
                s += '\v';
                break;
            case '0':
                s += '\0';
                break;
            case 'x':
            case 'u': {
                const std::size_t n = c == 'x' ? 2 : 4;
                if (j + n >= i) return false;
                uint32_t cp = 0;
                for (std::size_t k = 1; k <= n; ++k) {
                    const int h = HexValue(text[j + k]);
                    if (h < 0) return false;
                    cp = cp * 16 + static_cast<uint32_t>(h);
                }
                j += n;
                AppendUtf8(s, cp);
                break;
            }
            default:
                s += c;
                break;
        }
    }
    key = steps.Keep(std::move(s));
    ++i;
    return true;
}

// Splits a path text into steps. False for a text that is no path.
bool ParsePath(std::string_view text, StepList& steps) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    std::size_t i = 0;
    bool first = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            ++i;
            while (i < text.size() && IsSpace(text[i])) ++i;
            if (i >= text.size()) return false;
            StepRef step;
            if (text[i] == '\'' || text[i] == '"') {
                if (!ReadQuoted(text, i, steps, step.key)) return false;
                step.isIndex = CanonicalIndex(step.key, step.index);
            } else {
                const std::size_t start = i;
                uint64_t v = 0;
                while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                    if (v <= 4294967295u) v = v * 10 + static_cast<uint64_t>(text[i] - '0');
                    ++i;
                }
                if (i == start) return false;
                step.key = text.substr(start, i - start);
                // "007" names item 7, as a number written with leading zeros would.
                while (step.key.size() > 1 && step.key.front() == '0') step.key.remove_prefix(1);
                step.isIndex = v <= 4294967294u;
                step.index = static_cast<std::size_t>(v);
            }
            while (i < text.size() && IsSpace(text[i])) ++i;
            if (i >= text.size() || text[i] != ']') return false;
            ++i;
            steps.Push(step.key, step.index, step.isIndex);
        } else {
            if (!first) {
                if (c != '.') return false;
                ++i;
            }
            while (i < text.size() && IsSpace(text[i])) ++i;
            const std::size_t start = i;
            while (i < text.size() && IsNameByte(static_cast<unsigned char>(text[i]))) ++i;
            if (i == start) return false;
            steps.Push(text.substr(start, i - start), 0, false);
        }
        first = false;
        while (i < text.size() && IsSpace(text[i])) ++i;
    }
    return true;
}

// Steps of a path to follow from the document, with "da" at the front understood as the document
// itself when the path exists that way.
struct ResolvedPath {
    StepList steps;
    std::size_t first = 0;  // steps before this one are skipped
    bool valid = false;
};

bool IsRootName(const StepRef& s) {
    return !s.isIndex && s.key == "da";
}

// ---------------------------------------------------------------------------------------------
// Reading values.

// A member name is always UTF-8: a name asked for with broken bytes is the name with "?" for them, as
// the text written says it, so that what is set under such a name is read, written and read back as one.
std::string MemberNameText(std::string_view key) {
    return IsValidUtf8Text(key) ? std::string(key) : ValidUtf8Text(key);
}

const Value* FindMember(const Value& obj, std::string_view key) {
    if (!IsValidUtf8Text(key)) return FindMember(obj, ValidUtf8Text(key));
    for (auto m = obj.MemberBegin(); m != obj.MemberEnd(); ++m) {
        if (m->name.GetStringLength() == key.size() &&
            std::memcmp(m->name.GetString(), key.data(), key.size()) == 0)
            return &m->value;
    }
    return nullptr;
}

Value* FindMember(Value& obj, std::string_view key) {
    return const_cast<Value*>(FindMember(static_cast<const Value&>(obj), key));
}

// Length of a UTF-8 text in UTF-16 units, and the unit at an index (as JavaScript strings count).
std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
        if ((c & 0xF8) == 0xF0) ++n;  // a character outside the BMP takes two units
    }
    return n;
}

struct StepSource {
    const StepList* list = nullptr;
    const std::vector<JsonPath::Step>* built = nullptr;
    std::size_t first = 0;

    std::size_t Size() const { return (list ? list->Size() : built->size()) - first; }
    StepRef At(std::size_t i) const {
        if (list) return (*list)[first + i];
        const auto& s = (*built)[first + i];
        return StepRef{s.key, s.index, s.isIndex};
    }
};

// Computed values (an array's length, a character of a string) live here until the thread's next
// read, so that reads of one document from several threads never write to shared memory.
thread_local Value scratchValue;
thread_local std::string scratchText;

// One step from a value; computed values use the scratch value.
const Value* StepInto(const Value& cur, const StepRef& step) {
    if (cur.IsObject()) return FindMember(cur, step.key);
    if (cur.IsArray()) {
        if (step.isIndex)
            return step.index < cur.Size() ? &cur[static_cast<rapidjson::SizeType>(step.index)] : nullptr;
        if (step.key == "length") {
            scratchValue.SetUint(cur.Size());
            return &scratchValue;
        }
        return nullptr;
    }
    if (cur.IsString()) {
        const std::string_view s(cur.GetString(), cur.GetStringLength());
        if (step.key == "length") {
            scratchValue.SetUint64(Utf16Length(s));
            return &scratchValue;
        }
        if (step.isIndex) {
            // The character at a position (characters outside the BMP count two and give nothing).
            std::size_t unit = 0;
            for (std::size_t i = 0; i < s.size();) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
                const std::size_t units = len == 4 ? 2 : 1;
                if (step.index < unit + units) {
                    if (units != 1) return nullptr;
                    scratchText.assign(s.substr(i, std::min(len, s.size() - i)));
                    scratchValue.SetString(rapidjson::StringRef(scratchText.data(), scratchText.size()));
                    return &scratchValue;
                }
                unit += units;
                i += len;
            }
        }
        return nullptr;
    }
    return nullptr;
}

const Value* Follow(const JsonReader::Document& d, const StepSource& src, std::size_t count) {
    if (!d.defined) return nullptr;
    const Value* cur = &d.dom;
    for (std::size_t i = 0; i < count && cur; ++i) cur = StepInto(*cur, src.At(i));
    return cur;
}

// Mutable lookup without computed values (nothing can be written into a length).
Value* FollowForWrite(JsonReader::Document& d, const StepSource& src, std::size_t count) {
    if (!d.defined) return nullptr;
    Value* cur = &d.dom;
    for (std::size_t i = 0; i < count && cur; ++i) {
        const StepRef step = src.At(i);
        if (cur->IsObject()) {
            cur = FindMember(*cur, step.key);
        } else if (cur->IsArray()) {
            cur = step.isIndex && step.index < cur->Size()
                      ? &(*cur)[static_cast<rapidjson::SizeType>(step.index)]
                      : nullptr;
        } else {
            cur = nullptr;
        }
    }
    return cur;
}

// Resolves a path text as the reader does: "da..." is taken as absolute when it exists that way,
// anything else is relative to the document.
void ResolveText(const JsonReader::Document& d, std::string_view text, ResolvedPath& rp) {
    rp.valid = ParsePath(text, rp.steps);
    if (!rp.valid) return;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    if (text.substr(0, 2) == "da" && rp.steps.Size() > 0 && IsRootName(rp.steps[0])) {
        StepSource src{&rp.steps, nullptr, 1};
        const Value* v = Follow(d, src, src.Size());
        if (v && !v->IsNull()) rp.first = 1;
    }
}

// Runs fn(StepSource) for a path text (nothing for an invalid one) or a built path.
template <class Fn, class R>
R WithPath(const JsonReader::Document& d, std::string_view text, R fallback, Fn&& fn) {
    ResolvedPath rp;
    ResolveText(d, text, rp);
    if (!rp.valid) return fallback;
    return fn(StepSource{&rp.steps, nullptr, rp.first});
}

template <class Fn, class R>
R WithPath(const JsonReader::Document&, const JsonPath& path, R, Fn&& fn) {
    return fn(StepSource{nullptr, &path.Steps(), 0});
}

// ---------------------------------------------------------------------------------------------
// Texts of values.

void AppendNumber(std::string& out, const Value& v) {
    char buf[32];
    if (v.IsInt64() && std::llabs(v.GetInt64()) < (int64_t{1} << 53)) {
        auto r = std::to_chars(buf, buf + sizeof buf, v.GetInt64());
        out.append(buf, r.ptr);
    } else if (v.IsUint64() && !v.IsInt64()) {
        out += JsNumberText(static_cast<double>(v.GetUint64()));
    } else {
        out += JsNumberText(v.GetDouble());
    }
}

void AppendJsonString(std::string& out, std::string_view s) {
    // The text written is always UTF-8 (a name or value that came in with broken bytes has "?" for
    // them), so that it reads back.
    if (!IsValidUtf8Text(s)) {
        AppendJsonString(out, ValidUtf8Text(s));
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void AppendJson(std::string& out, const Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            out += "null";
            break;
        case rapidjson::kFalseType:
            out += "false";
            break;
        case rapidjson::kTrueType:
            out += "true";
            break;
        case rapidjson::kNumberType:
            if (std::isfinite(v.GetDouble()))
                AppendNumber(out, v);
            else
                out += "null";
            break;
        case rapidjson::kStringType:
            AppendJsonString(out, {v.GetString(), v.GetStringLength()});
            break;
        case rapidjson::kArrayType: {
            out += '[';
            bool first = true;
            for (const auto& item : v.GetArray()) {
                if (!first) out += ',';
                first = false;
                AppendJson(out, item);
            }
            out += ']';
            break;
        }
        case rapidjson::kObjectType: {
            out += '{';
            bool first = true;
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
                if (!first) out += ',';
                first = false;
                AppendJsonString(out, {m->name.GetString(), m->name.GetStringLength()});
                out += ':';
                AppendJson(out, m->value);
            }
            out += '}';
            break;
        }
    }
}

// String(value) as JavaScript gives it.
void AppendJsText(std::string& out, const Value& v, int depth = 0) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            break;
        case rapidjson::kFalseType:
            out += "false";
            break;
        case rapidjson::kTrueType:
            out += "true";
            break;
        case rapidjson::kNumberType:
            AppendNumber(out, v);
            break;
        case rapidjson::kStringType:
            out.append(v.GetString(), v.GetStringLength());
            break;
        case rapidjson::kObjectType:
            out += "[object Object]";
            break;
        case rapidjson::kArrayType: {
            if (depth > kJsonMaxDepth) break;
            bool first = true;
            for (const auto& item : v.GetArray()) {
                if (!first) out += ',';
                first = false;
                AppendJsText(out, item, depth + 1);
            }
            break;
        }
    }
}

std::string JsText(const Value* v) {
    std::string out;
    if (v) AppendJsText(out, *v);
    return out;
}

std::string JsonText(const Value* v) {
    std::string out;
    if (v) AppendJson(out, *v);
    return out;
}

// A JavaScript string converted to a number, as far as this reader needs it: decimal text with
// optional white space around it; "" and anything else give nothing.
bool TextToNumber(std::string_view s, double& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    if (s == "Infinity" || s == "-Infinity") {
        out = s.front() == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // from_chars would also take "inf", "nan" and "infinity" in any case: no numbers here.
    const std::string_view digits = s.starts_with('-') ? s.substr(1) : s;
    if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.'))
        return false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writing values.

// Puts v at the place the steps name: the document itself, a member of an existing object (added
// at the end when new) or an item of an existing array (nulls fill a gap). False when the parent
// does not exist.
bool Assign(JsonReader::Document& d, const StepSource& src, Value& v) {
    Allocator& a = d.dom.GetAllocator();
    const std::size_t n = src.Size();
    if (n == 0) {
        static_cast<Value&>(d.dom) = v;
        d.defined = true;
        return true;
    }
    Value* parent = FollowForWrite(d, src, n - 1);
    if (!parent) return false;
    const StepRef last = src.At(n - 1);
    if (parent->IsObject()) {
        if (Value* existing = FindMember(*parent, last.key)) {
            *existing = v;
        } else {
            const std::string key = MemberNameText(last.key);
            Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), a);
            parent->AddMember(name, v, a);
        }
        return true;
    }
    if (parent->IsArray() && last.isIndex) {
        if (last.index < parent->Size()) {
            (*parent)[static_cast<rapidjson::SizeType>(last.index)] = v;
            return true;
        }
        if (last.index - parent->Size() > kMaxArrayGap) return false;
        while (parent->Size() < last.index) parent->PushBack(Value(), a);
        parent->PushBack(v, a);
        return true;
    }
    return false;
}

// Parses JSON into a value on the document's allocator; false when it is not JSON.
bool ParseValue(JsonReader::Document& d, std::string_view json, Value& out) {
    Dom tmp(&d.dom.GetAllocator());
    if (ParseInto(tmp, json).code != rapidjson::kParseErrorNone) return false;
    out = static_cast<Value&>(tmp);  // moves; the allocator stays the document's
    return true;
}

// Merges source into target: objects member by member, arrays by appending, anything else replaced.
void Merge(Value& target, Value& source, Allocator& a, int depth = 0) {
    if (target.IsArray() && source.IsArray()) {
        for (auto& item : source.GetArray()) target.PushBack(item, a);
        return;
    }
    if (!target.IsObject() || !source.IsObject() || depth > kJsonMaxDepth) {
        target = source;
        return;
    }
    for (auto m = source.MemberBegin(); m != source.MemberEnd(); ++m) {
        const std::string_view key(m->name.GetString(), m->name.GetStringLength());
        if (Value* existing = FindMember(target, key)) {
            Merge(*existing, m->value, a, depth + 1);
        } else {
            target.AddMember(m->name, m->value, a);
        }
    }
}

void CollectValues(const Value& v, bool recursive, std::vector<std::string>& out, int depth = 0) {
    auto take = [&](const Value& item) {
        if (item.IsString() || item.IsNumber() || item.IsBool()) {
            std::string s;
            AppendJsText(s, item);
            out.push_back(std::move(s));
        } else if (recursive && (item.IsObject() || item.IsArray()) && depth < kJsonMaxDepth) {
            CollectValues(item, recursive, out, depth + 1);
        }
    };
    if (v.IsObject()) {
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) take(m->value);
    } else if (v.IsArray()) {
        for (const auto& item : v.GetArray()) take(item);
    }
}

// ---------------------------------------------------------------------------------------------
// JavaScript comparison for sorting.

// A value as the comparison operators see it: a text (strings; objects and arrays through their
// text) or a number (NaN for missing values).
struct JsPrimitive {
    bool isText = false;
    std::string text;
    double number = 0;
};

JsPrimitive ToPrimitive(const Value* v) {
    JsPrimitive p;
    if (!v) {
        p.number = NAN;
    } else if (v->IsString()) {
        p.isText = true;
        p.text.assign(v->GetString(), v->GetStringLength());
    } else if (v->IsObject() || v->IsArray()) {
        p.isText = true;
        AppendJsText(p.text, *v);
    } else if (v->IsNumber()) {
        p.number = v->GetDouble();
    } else if (v->IsBool()) {
        p.number = v->GetBool() ? 1 : 0;
    } else {
        p.number = 0;  // null
    }
    return p;
}

double ToNumber(const JsPrimitive& p) {
    if (!p.isText) return p.number;
    std::string_view s = p.text;
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    if (s.empty()) return 0;
    double v = 0;
    return TextToNumber(s, v) ? v : NAN;
}

// Byte order of UTF-8 texts is the order of their characters.
int ComparePrimitive(const JsPrimitive& a, const JsPrimitive& b) {
    if (a.isText && b.isText) {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const double x = ToNumber(a), y = ToNumber(b);
    if (x < y) return -1;
    if (x > y) return 1;
    return 0;  // equal or not comparable (NaN)
}

struct SortItem {
    JsPrimitive self;
    JsPrimitive member;
    bool isObject = false;
};

// The comparison of the original sort: a before b when (a is an object and a[key] < b[key]) or a < b.
int CompareItems(const SortItem& a, const SortItem& b, bool ascending) {
    const int gt = ascending ? 1 : -1;
    if ((a.isObject && ComparePrimitive(a.member, b.member) > 0) || ComparePrimitive(a.self, b.self) > 0)
        return gt;
    if ((a.isObject && ComparePrimitive(a.member, b.member) < 0) || ComparePrimitive(a.self, b.self) < 0)
        return -gt;
    return 0;
}

}  // namespace

// =============================================================================================

JsonPath& JsonPath::Key(std::string_view name) {
    Step s;
    s.key.assign(name);
    s.isIndex = CanonicalIndex(name, s.index);
    steps_.push_back(std::move(s));
    return *this;
}

JsonPath& JsonPath::Index(std::size_t index) {
    Step s;
    s.key = std::to_string(index);
    s.index = index;
    s.isIndex = true;
    steps_.push_back(std::move(s));
    return *this;
}

std::string QuotePathKey(std::string_view name) {
    std::string out = "['";
    for (char c : name) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    out += "']";
    return out;
}

std::string JsNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    char buf[64];
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value)) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(value));
        return std::string(buf, r.ptr);
    }
    // Shortest digits and exponent, then laid out as Number.prototype.toString does.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
    const int k = static_cast<int>(digits.size());
    const int n = exp10 + 1;
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

JsonReader::JsonReader() : doc_(std::make_shared<Document>()) {}
JsonReader::JsonReader(std::shared_ptr<Document> doc) : doc_(std::move(doc)) {}
JsonReader::~JsonReader() = default;
JsonReader::JsonReader(JsonReader&& other) noexcept : doc_(std::move(other.doc_)) {
    other.doc_ = std::make_shared<Document>();
}
JsonReader& JsonReader::operator=(JsonReader&& other) noexcept {
    if (this != &other) {
        doc_ = std::move(other.doc_);
        other.doc_ = std::make_shared<Document>();
    }
    return *this;
}

JsonReader JsonReader::Copy() const {
    return JsonReader(doc_);
}

bool JsonReader::ParseJsonText(std::string_view text, bool asIs, ScriptErrorInfo* errorInfo) {
    (void)asIs;
    auto fresh = std::make_shared<Document>();
    const ParseOutcome r = ParseInto(fresh->dom, text);
    const bool ok = r.code == rapidjson::kParseErrorNone;
    fresh->defined = ok;
    doc_ = std::move(fresh);
    if (errorInfo) {
        *errorInfo = ScriptErrorInfo{};
        if (!ok) {
            errorInfo->Number = static_cast<int>(r.code);
            errorInfo->Source = "JSON";
            errorInfo->Description = r.tooDeep ? "nested too deeply" : rapidjson::GetParseError_En(r.code);
            const std::size_t off = std::min(r.offset, text.size());
            const std::size_t from = off > 20 ? off - 20 : 0;
            errorInfo->Text.assign(text.substr(from, std::min<std::size_t>(40, text.size() - from)));
            int line = 1;
            std::size_t lineStart = 0;
            for (std::size_t i = 0; i < off; ++i)
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            errorInfo->Line = line;
            errorInfo->Column = static_cast<int>(off - lineStart) + 1;
        }
    }
    return ok && !doc_->dom.IsNull();
}

bool JsonReader::ParseFailed() const {
    return !doc_->defined;
}

void JsonReader::ClearDocument() {
    doc_->dom.SetObject();
    doc_->defined = true;
}

std::string JsonReader::ToJsonText() const {
    if (!doc_->defined) return {};
    return JsonText(&doc_->dom);
}

// ---- generic implementations over both kinds of path ----

namespace {

template <class P>
void DoSetValue(JsonReader::Document& d, const P& path, std::string_view value, bool asObject) {
    WithPath(d, path, 0, [&](const StepSource& src) {
        Allocator& a = d.dom.GetAllocator();
        if (!asObject) {
            Value v(value.data(), static_cast<rapidjson::SizeType>(value.size()), a);
            Assign(d, src, v);
            return 0;
        }
        Value v;
        if (!ParseValue(d, value.empty() ? std::string_view("{}") : value, v)) return 0;
        Value* existing = FollowForWrite(d, src, src.Size());
        if (existing && existing->IsObject()) {
            Merge(*existing, v, a);
        } else {
            Assign(d, src, v);
        }
        return 0;
    });
}

template <class P>
const Value* Lookup(const JsonReader::Document& d, const P& path) {
    return WithPath(d, path, static_cast<const Value*>(nullptr),
                    [&](const StepSource& src) { return Follow(d, src, src.Size()); });
}

template <class P>
Value* LookupForWrite(JsonReader::Document& d, const P& path) {
    return WithPath(d, path, static_cast<Value*>(nullptr),
                    [&](const StepSource& src) { return FollowForWrite(d, src, src.Size()); });
}

int KindOf(const Value* v) {
    if (!v) return kJsonNone;
    switch (v->GetType()) {
        case rapidjson::kNullType:
            return kJsonNone;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return kJsonBoolean;
        case rapidjson::kNumberType:
            return kJsonNumber;
        case rapidjson::kStringType:
            return kJsonString;
        case rapidjson::kArrayType:
            return kJsonArray;
        case rapidjson::kObjectType:
            return kJsonObject;
    }
    return -1;
}

template <class P>
void DoAddArrayItem(JsonReader::Document& d, const P& path, std::string_view value, bool isJson,
                    bool atFront) {
    Allocator& a = d.dom.GetAllocator();
    Value v;
    if (isJson) {
        if (!ParseValue(d, value, v)) return;
    } else {
        v.SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), a);
    }
    WithPath(d, path, 0, [&](const StepSource& src) {
        Value* target = FollowForWrite(d, src, src.Size());
        if (!target || !target->IsArray()) {
            Value arr(rapidjson::kArrayType);
            if (!Assign(d, src, arr)) return 0;
            target = FollowForWrite(d, src, src.Size());
            if (!target) return 0;
        }
        if (atFront) {
            target->PushBack(Value(), a);
            for (rapidjson::SizeType i = target->Size() - 1; i > 0; --i) (*target)[i] = (*target)[i - 1];
            (*target)[0] = v;
        } else {
            target->PushBack(v, a);
        }
        return 0;
    });
}

template <class P>
void DoSetItem(JsonReader::Document& d, const P& path, int index, std::string_view value, bool isJson) {
    if (index < 0) return;
    Allocator& a = d.dom.GetAllocator();
    Value v;
    if (isJson) {
        if (!ParseValue(d, value, v)) return;
    } else {
        v.SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), a);
    }
    Value* target = LookupForWrite(d, path);
    if (!target) return;
    const std::size_t i = static_cast<std::size_t>(index);
    if (target->IsArray()) {
        if (i >= target->Size() && i - target->Size() > kMaxArrayGap) return;
        while (target->Size() <= i) target->PushBack(Value(), a);
        (*target)[static_cast<rapidjson::SizeType>(i)] = v;
    } else if (target->IsObject()) {
        const std::string key = std::to_string(i);
        if (Value* existing = FindMember(*target, key)) {
            *existing = v;
        } else {
            target->AddMember(Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), a), v, a);
        }
    }
}

template <class P>
void DoDeleteMember(JsonReader::Document& d, const P& path) {
    WithPath(d, path, 0, [&](const StepSource& src) {
        const std::size_t n = src.Size();
        if (n == 0) return 0;
        Value* parent = FollowForWrite(d, src, n - 1);
        if (!parent) return 0;
        const StepRef last = src.At(n - 1);
        if (parent->IsObject()) {
            const std::string key = MemberNameText(last.key);
            for (auto m = parent->MemberBegin(); m != parent->MemberEnd(); ++m) {
                if (std::string_view(m->name.GetString(), m->name.GetStringLength()) == key) {
                    parent->EraseMember(m);
                    break;
                }
            }
        } else if (parent->IsArray() && last.isIndex && last.index < parent->Size()) {
            (*parent)[static_cast<rapidjson::SizeType>(last.index)].SetNull();  // leaves a hole
        }
        return 0;
    });
}

template <class P>
std::string ItemText(const JsonReader::Document& d, const P& path, int index, bool asJson) {
    const Value* v = Lookup(d, path);
    if (!v || index < 0 || !v->IsArray() || static_cast<std::size_t>(index) >= v->Size()) return {};
    const Value& item = (*v)[static_cast<rapidjson::SizeType>(index)];
    if (asJson) return JsonText(&item);
    return item.IsString() ? std::string(item.GetString(), item.GetStringLength()) : std::string();
}

std::shared_ptr<JsonReader::Document> CopyOf(const Value* v) {
    auto d = std::make_shared<JsonReader::Document>();
    if (!v) {
        d->dom.SetNull();
        d->defined = false;
    } else {
        if (v->IsString())  // may be a computed character that lives in the scratch text
            d->dom.SetString(v->GetString(), v->GetStringLength(), d->dom.GetAllocator());
        else
            d->dom.CopyFrom(*v, d->dom.GetAllocator());
    }
    return d;
}

template <class P>
void DoSortArray(JsonReader::Document& d, const P& path, std::string_view key, bool ascending) {
    Value* arr = LookupForWrite(d, path);
    if (!arr || !arr->IsArray() || arr->Size() < 2) return;
    const std::size_t n = arr->Size();
    std::vector<SortItem> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = (*arr)[static_cast<rapidjson::SizeType>(i)];
        items[i].isObject = v.IsObject() || v.IsArray();
        items[i].self = ToPrimitive(&v);
        if (v.IsObject()) {
            items[i].member = ToPrimitive(FindMember(v, key));
        } else if (v.IsArray()) {
            std::size_t idx = 0;
            const bool isIdx = CanonicalIndex(key, idx);
            items[i].member =
                ToPrimitive(isIdx && idx < v.Size() ? &v[static_cast<rapidjson::SizeType>(idx)] : nullptr);
        }
    }
    // Merge sort on positions: stable, and safe with a comparison that is not a strict order.
    std::vector<std::size_t> order(n), tmp(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                tmp[k++] =
                    CompareItems(items[order[j]], items[order[i]], ascending) < 0 ? order[j++] : order[i++];
            while (i < mid) tmp[k++] = order[i++];
            while (j < hi) tmp[k++] = order[j++];
        }
        order.swap(tmp);
    }
    std::vector<Value> moved(n);
    for (std::size_t i = 0; i < n; ++i) moved[i] = (*arr)[static_cast<rapidjson::SizeType>(i)];
    for (std::size_t i = 0; i < n; ++i) (*arr)[static_cast<rapidjson::SizeType>(i)] = moved[order[i]];
}

template <class P>
void DoSortObject(JsonReader::Document& d, const P& path, bool ascending) {
    WithPath(d, path, 0, [&](const StepSource& src) {
        Allocator& a = d.dom.GetAllocator();
        Value* obj = FollowForWrite(d, src, src.Size());
        Value sorted(rapidjson::kObjectType);
        if (obj && obj->IsObject()) {
            std::vector<Value::MemberIterator> members;
            for (auto m = obj->MemberBegin(); m != obj->MemberEnd(); ++m) members.push_back(m);
            auto name = [](const Value::MemberIterator& m) {
                return std::string_view(m->name.GetString(), m->name.GetStringLength());
            };
            std::stable_sort(members.begin(), members.end(),
                             [&](const auto& x, const auto& y) { return name(x) < name(y); });
            if (!ascending) std::reverse(members.begin(), members.end());
            for (auto& m : members) sorted.AddMember(m->name, m->value, a);
        }
        Assign(d, src, sorted);
        return 0;
    });
}

}  // namespace

void JsonReader::SetText(std::string_view path, std::string_view value, bool asObject) {
    DoSetValue(*doc_, path, value, asObject);
}
void JsonReader::SetText(const JsonPath& path, std::string_view value, bool asObject) {
    DoSetValue(*doc_, path, value, asObject);
}

void JsonReader::SetExpression(std::string_view path, std::string_view json) {
    Value v;
    if (!ParseValue(*doc_, json, v)) return;
    WithPath(*doc_, path, 0, [&](const StepSource& src) {
        Assign(*doc_, src, v);
        return 0;
    });
}
void JsonReader::SetExpression(const JsonPath& path, std::string_view json) {
    Value v;
    if (!ParseValue(*doc_, json, v)) return;
    WithPath(*doc_, path, 0, [&](const StepSource& src) {
        Assign(*doc_, src, v);
        return 0;
    });
}

bool JsonReader::ResolvePath(std::string& path) const {
    ResolvedPath rp;
    ResolveText(*doc_, path, rp);
    if (!rp.valid) return false;
    const Value* v = Follow(*doc_, StepSource{&rp.steps, nullptr, rp.first}, rp.steps.Size() - rp.first);
    const bool found = v && !v->IsNull();
    if (rp.first == 0) {  // (the steps point into the old text: nothing reads them after this)
        std::string_view trimmed = path;
        while (!trimmed.empty() && IsSpace(trimmed.front())) trimmed.remove_prefix(1);
        if (trimmed.empty())
            path = "da";
        else if (trimmed.front() == '[')
            path = "da" + std::string(trimmed);
        else
            path = "da." + std::string(trimmed);
    }
    return found;
}

bool JsonReader::HasPath(std::string_view path) const {
    const Value* v = Lookup(*doc_, path);
    return v && !v->IsNull();
}
bool JsonReader::HasPath(const JsonPath& path) const {
    const Value* v = Lookup(*doc_, path);
    return v && !v->IsNull();
}

int JsonReader::GetType(std::string_view path) const {
    return KindOf(Lookup(*doc_, path));
}
int JsonReader::GetType(const JsonPath& path) const {
    return KindOf(Lookup(*doc_, path));
}

std::string JsonReader::GetText(std::string_view path, bool asJson) const {
    const Value* v = Lookup(*doc_, path);
    return asJson ? JsonText(v) : JsText(v);
}
std::string JsonReader::GetText(const JsonPath& path, bool asJson) const {
    const Value* v = Lookup(*doc_, path);
    return asJson ? JsonText(v) : JsText(v);
}

namespace {
int MemberNames(const Value* v, std::vector<std::string>& names) {
    names.clear();
    if (v && v->IsObject())
        for (auto m = v->MemberBegin(); m != v->MemberEnd(); ++m)
            names.emplace_back(m->name.GetString(), m->name.GetStringLength());
    return static_cast<int>(names.size());
}
int CountOf(const Value* v) {
    return v && v->IsArray() ? static_cast<int>(v->Size()) : 0;
}
double NumberOf(const Value* v) {
    if (!v) return 0;
    if (v->IsNumber()) return v->GetDouble();
    if (v->IsBool()) return v->GetBool() ? 1 : 0;
    double d = 0;
    // "Infinity" is a number to the sort order, not to a caller asking for a value.
    if (v->IsString() && TextToNumber({v->GetString(), v->GetStringLength()}, d) && std::isfinite(d))
        return d;
    return 0;
}

std::optional<double> FoundNumberOf(const Value* v) {
    if (!v) return std::nullopt;
    if (v->IsNumber()) return v->GetDouble();
    double d = 0;
    if (v->IsString() && TextToNumber({v->GetString(), v->GetStringLength()}, d) && std::isfinite(d))
        return d;
    return std::nullopt;
}
}  // namespace

int JsonReader::GetMemberNames(std::vector<std::string>& names, std::string_view path) const {
    return MemberNames(Lookup(*doc_, path), names);
}
int JsonReader::GetMemberNames(std::vector<std::string>& names, const JsonPath& path) const {
    return MemberNames(Lookup(*doc_, path), names);
}

int JsonReader::GetCount(std::string_view path) const {
    return CountOf(Lookup(*doc_, path));
}
int JsonReader::GetCount(const JsonPath& path) const {
    return CountOf(Lookup(*doc_, path));
}

JsonReader JsonReader::GetSubReader(std::string_view path) const {
    return JsonReader(CopyOf(Lookup(*doc_, path)));
}
JsonReader JsonReader::GetSubReader(const JsonPath& path) const {
    return JsonReader(CopyOf(Lookup(*doc_, path)));
}

namespace {
const Value* ItemOf(const Value* v, int index) {
    if (!v || index < 0 || !v->IsArray() || static_cast<std::size_t>(index) >= v->Size()) return nullptr;
    return &(*v)[static_cast<rapidjson::SizeType>(index)];
}
}  // namespace

JsonReader JsonReader::GetItemReader(int index, std::string_view path) const {
    return JsonReader(CopyOf(ItemOf(Lookup(*doc_, path), index)));
}
JsonReader JsonReader::GetItemReader(int index, const JsonPath& path) const {
    return JsonReader(CopyOf(ItemOf(Lookup(*doc_, path), index)));
}

void JsonReader::AddArrayItem(std::string_view value, std::string_view path, bool valueIsJson, bool atFront) {
    DoAddArrayItem(*doc_, path, value, valueIsJson, atFront);
}
void JsonReader::AddArrayItem(std::string_view value, const JsonPath& path, bool valueIsJson, bool atFront) {
    DoAddArrayItem(*doc_, path, value, valueIsJson, atFront);
}

std::string JsonReader::GetItemText(int index, std::string_view path, bool asJson) const {
    return ItemText(*doc_, path, index, asJson);
}
std::string JsonReader::GetItemText(int index, const JsonPath& path, bool asJson) const {
    return ItemText(*doc_, path, index, asJson);
}

void JsonReader::SetItem(int index, std::string_view path, std::string_view value, bool valueIsJson) {
    DoSetItem(*doc_, path, index, value, valueIsJson);
}
void JsonReader::SetItem(int index, const JsonPath& path, std::string_view value, bool valueIsJson) {
    DoSetItem(*doc_, path, index, value, valueIsJson);
}

namespace {
void RemoveAt(Value* v, int index) {
    if (!v || !v->IsArray()) return;
    const long long size = v->Size();
    long long i = index < 0 ? size + index : index;
    if (i < 0) i = 0;
    if (i >= size) return;
    v->Erase(v->Begin() + i);
}
}  // namespace

void JsonReader::RemoveItem(int index, std::string_view path) {
    RemoveAt(LookupForWrite(*doc_, path), index);
}
void JsonReader::RemoveItem(int index, const JsonPath& path) {
    RemoveAt(LookupForWrite(*doc_, path), index);
}

bool JsonReader::KeepFirstItems(std::size_t count, std::string_view path) {
    Value* v = LookupForWrite(*doc_, path);
    if (!v || !v->IsArray() || v->Size() <= count) return false;
    v->Erase(v->Begin() + static_cast<std::ptrdiff_t>(count), v->End());
    return true;
}

void JsonReader::DeleteMember(std::string_view path) {
    DoDeleteMember(*doc_, path);
}
void JsonReader::DeleteMember(const JsonPath& path) {
    DoDeleteMember(*doc_, path);
}

void JsonReader::SetNumber(std::string_view path, double number) {
    WithPath(*doc_, path, 0, [&](const StepSource& src) {
        Value v(number);
        Assign(*doc_, src, v);
        return 0;
    });
}
void JsonReader::SetNumber(const JsonPath& path, double number) {
    WithPath(*doc_, path, 0, [&](const StepSource& src) {
        Value v(number);
        Assign(*doc_, src, v);
        return 0;
    });
}

double JsonReader::GetNumber(std::string_view path) const {
    return NumberOf(Lookup(*doc_, path));
}
double JsonReader::GetNumber(const JsonPath& path) const {
    return NumberOf(Lookup(*doc_, path));
}

std::optional<double> JsonReader::FindNumber(std::string_view path) const {
    return FoundNumberOf(Lookup(*doc_, path));
}
std::optional<double> JsonReader::FindNumber(const JsonPath& path) const {
    return FoundNumberOf(Lookup(*doc_, path));
}

std::string JsonReader::GetJsonText(std::string_view path) const {
    return JsonText(Lookup(*doc_, path));
}
std::string JsonReader::GetJsonText(const JsonPath& path) const {
    return JsonText(Lookup(*doc_, path));
}

int JsonReader::JoinNodeValues(std::vector<std::string>& values, std::string_view path,
                               bool recursive) const {
    values.clear();
    if (const Value* v = Lookup(*doc_, path)) CollectValues(*v, recursive, values);
    return static_cast<int>(values.size());
}
int JsonReader::JoinNodeValues(std::vector<std::string>& values, const JsonPath& path, bool recursive) const {
    values.clear();
    if (const Value* v = Lookup(*doc_, path)) CollectValues(*v, recursive, values);
    return static_cast<int>(values.size());
}

// ---------------------------------------------------------------------------------------------

SortingJsonReader SortingJsonReader::Copy() const {
    return SortingJsonReader(JsonReader::Copy());
}
SortingJsonReader SortingJsonReader::GetSubReader(std::string_view path) const {
    return SortingJsonReader(JsonReader::GetSubReader(path));
}
SortingJsonReader SortingJsonReader::GetSubReader(const JsonPath& path) const {
    return SortingJsonReader(JsonReader::GetSubReader(path));
}
SortingJsonReader SortingJsonReader::GetItemReader(int index, std::string_view path) const {
    return SortingJsonReader(JsonReader::GetItemReader(index, path));
}
SortingJsonReader SortingJsonReader::GetItemReader(int index, const JsonPath& path) const {
    return SortingJsonReader(JsonReader::GetItemReader(index, path));
}

void SortingJsonReader::SortArray(std::string_view path, std::string_view key, bool ascending) {
    DoSortArray(*doc_, path, key, ascending);
}
void SortingJsonReader::SortArray(const JsonPath& path, std::string_view key, bool ascending) {
    DoSortArray(*doc_, path, key, ascending);
}
void SortingJsonReader::SortObject(std::string_view path, bool ascending) {
    DoSortObject(*doc_, path, ascending);
}
void SortingJsonReader::SortObject(const JsonPath& path, bool ascending) {
    DoSortObject(*doc_, path, ascending);
}

std::string KeepFirstAnswerItems(std::string_view json, std::string_view path, std::size_t count) {
    JsonReader reader;
    if (!reader.ParseJsonText(json) || !reader.KeepFirstItems(count, path)) return std::string(json);
    return reader.ToJsonText();
}

bool ReadListAnswer(JsonReader& reader, std::string_view answer, std::string_view path) {
    return reader.ParseJsonText(answer) && reader.GetType(path) == kJsonArray;
}

bool ReadListAnswer(JsonReader& reader, std::string_view answer, const JsonPath& path) {
    return reader.ParseJsonText(answer) && reader.GetType(path) == kJsonArray;
}

bool AnswerHoldsArray(std::string_view answer, std::string_view path) {
    JsonReader reader;
    return ReadListAnswer(reader, answer, path);
}
