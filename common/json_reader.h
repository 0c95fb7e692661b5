#pragma once
// JSON documents read and written by path expressions.
//
// Every web answer and every cache file goes through a JsonReader. A reader holds one JSON document
// (a real DOM, members kept in insertion order) and reads or changes values named by a path:
//
//   ""                      the document itself
//   "data"                  a member
//   "data.infoList"         dotted members
//   "list[3]"               an array item (zero-based)
//   "['选股宝']['2023-01-05'][0].tcmc"   quoted member names, combined freely
//
// A path may start with the document's own name "da" ("da.data" reads what "data" reads, as long as
// it exists). Inside quotes a backslash escapes the next character (\' \" \\ \n \uXXXX ...).
//
// Only strict JSON is accepted: no text is ever run as code. A member name held in a variable (a theme
// name, a day from the web) must never be spliced into a path text by hand: use JsonPath
// (JsonPath().Key(name).Index(0)) or QuotePathKey(name), so that a name holding "'", "]", "." or any
// other character always stays one literal member name.
//
// Robustness: a missing member, a null, or a value of another kind than asked for reads as "" or 0;
// a write whose parent does not exist does nothing. No operation throws.
//
// Reads (the const operations) of one document may run on several threads at once; a change needs
// the document to itself. A reader and the readers made by Copy() share one document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A path built from literal member names and indexes; no character of a name has a meaning.
class JsonPath {
  public:
    JsonPath() = default;  // the document itself
    JsonPath& Key(std::string_view name);
    JsonPath& Index(std::size_t index);

    struct Step {
        std::string key;        // member name (for an index: its decimal text)
        std::size_t index = 0;  // array index when isIndex
        bool isIndex = false;
    };
    const std::vector<Step>& Steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

// "['" + name + "']" with "\" and "'" escaped: one literal member name to put into a path text.
std::string QuotePathKey(std::string_view name);

// Kind numbers returned by GetType.
enum JsonKind : int {
    kJsonNone = 0,  // null, or no value
    kJsonBoolean = 1,
    kJsonNumber = 2,
    kJsonObject = 4,
    kJsonArray = 5,
    kJsonString = 6,
};

// What a failed parse reports (Number 0 after a success).
struct ScriptErrorInfo {
    int Number = 0;           // parser error code, 0 when the text parsed
    std::string Source;       // "JSON"
    std::string Description;  // what went wrong, in English
    std::string HelpFile;     // always empty
    int HelpContext = 0;      // always 0
    std::string Text;         // up to 40 bytes of the text around the fault
    int Line = 0;             // 1-based line of the fault
    int Column = 0;           // 1-based byte column of the fault
};

// Numbers as JavaScript writes them: shortest form that reads back the same value ("1.5", "100",
// "1e+21", "1e-7"); NaN and the infinities as "NaN", "Infinity", "-Infinity".
std::string JsNumberText(double value);

// Deepest nesting of arrays and objects that ParseJsonText accepts.
constexpr int kJsonMaxDepth = 512;

class JsonReader {
  public:
    // A new reader holds the empty object {}.
    JsonReader();
    ~JsonReader();
    JsonReader(JsonReader&&) noexcept;
    JsonReader& operator=(JsonReader&&) noexcept;
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Another reader on the same document: a change through one shows through the other, until one
    // of them parses a new text.
    JsonReader Copy() const;

    // Replaces the document by the parsed text. True when it parsed to something other than null.
    // A text that is not strict JSON (empty, truncated, nested deeper than kJsonMaxDepth, trailing
    // text) gives false and leaves no document: reads give "" and 0 and writes do nothing until the
    // next parse or ClearDocument. asIs is accepted for compatibility and changes nothing.
    bool ParseJsonText(std::string_view text, bool asIs = false, ScriptErrorInfo* errorInfo = nullptr);
    // True when the last parse failed (no document).
    bool ParseFailed() const;

    void ClearDocument();            // the document becomes {}
    std::string ToJsonText() const;  // compact JSON; "" when there is no document

    // Object mode false: stores value as a string. Object mode true: value is JSON ("" means {});
    // merged into an existing object (objects merge member by member, arrays concatenate, anything
    // else is replaced), else assigned.
    void SetText(std::string_view path, std::string_view value, bool asObject = false);
    void SetText(const JsonPath& path, std::string_view value, bool asObject = false);
    // Assigns a JSON value (not run as code: a text that is not JSON changes nothing).
    void SetExpression(std::string_view path, std::string_view json);
    void SetExpression(const JsonPath& path, std::string_view json);

    // Rewrites path into its absolute form ("da", "da.x", "da[0]"); true when a value (not null) is there.
    bool ResolvePath(std::string& path) const;
    bool HasPath(std::string_view path) const;
    bool HasPath(const JsonPath& path) const;

    int GetType(std::string_view path) const;  // a JsonKind
    int GetType(const JsonPath& path) const;

    // JavaScript text of the value: a string as is, numbers in shortest form, "true"/"false",
    // "[object Object]" for an object, the items joined with "," for an array; "" for null or missing.
    // asJson: the value as JSON text instead.
    std::string GetText(std::string_view path, bool asJson = false) const;
    std::string GetText(const JsonPath& path, bool asJson = false) const;

    // Member names of the object at path in their order (none for anything else); returns the count.
    int GetMemberNames(std::vector<std::string>& names, std::string_view path) const;
    int GetMemberNames(std::vector<std::string>& names, const JsonPath& path) const;

    int GetCount(std::string_view path) const;  // length of an array, 0 for anything else
    int GetCount(const JsonPath& path) const;

    // A new reader holding a copy of the value at path (no document when there is none).
    JsonReader GetSubReader(std::string_view path) const;
    JsonReader GetSubReader(const JsonPath& path) const;
    JsonReader GetItemReader(int index, std::string_view path) const;
    JsonReader GetItemReader(int index, const JsonPath& path) const;

    // Appends value (a string, or JSON when valueIsJson) to the array at path; anything else at path
    // (missing, null, object, scalar) first becomes an empty array.
    void AddArrayItem(std::string_view value, std::string_view path, bool valueIsJson = false,
                      bool atFront = false);
    void AddArrayItem(std::string_view value, const JsonPath& path, bool valueIsJson = false,
                      bool atFront = false);

    // Item of the array at path: asJson false gives a text only for a string item.
    std::string GetItemText(int index, std::string_view path, bool asJson = false) const;
    std::string GetItemText(int index, const JsonPath& path, bool asJson = false) const;
    void SetItem(int index, std::string_view path, std::string_view value, bool valueIsJson = false);
    void SetItem(int index, const JsonPath& path, std::string_view value, bool valueIsJson = false);
    // Removes one item (a negative index counts from the end).
    void RemoveItem(int index, std::string_view path);
    void RemoveItem(int index, const JsonPath& path);
    // Keeps the first `count` items of the array at path and removes the rest (an answer cut to what
    // its request asked for). True when items were removed.
    bool KeepFirstItems(std::size_t count, std::string_view path);
    void DeleteMember(std::string_view path);
    void DeleteMember(const JsonPath& path);

    void SetNumber(std::string_view path, double number = 0);
    void SetNumber(const JsonPath& path, double number = 0);
    // A number, a numeric string converted, true 1; 0 for anything else.
    double GetNumber(std::string_view path) const;
    double GetNumber(const JsonPath& path) const;
    // The number at path, or a string that is one number; nothing for a missing value, a null, an
    // empty or other text, a boolean, an object or an array. A cell of a number the answer lacks stays
    // empty instead of showing 0.
    std::optional<double> FindNumber(std::string_view path) const;
    std::optional<double> FindNumber(const JsonPath& path) const;

    std::string GetJsonText(std::string_view path) const;  // "" when missing
    std::string GetJsonText(const JsonPath& path) const;

    // The string, number and boolean values among the members of the value at path (nested objects
    // and arrays descended into when recursive), in document order; returns the count.
    int JoinNodeValues(std::vector<std::string>& values, std::string_view path, bool recursive = false) const;
    int JoinNodeValues(std::vector<std::string>& values, const JsonPath& path, bool recursive = false) const;

    struct Document;  // the DOM (internal)

  protected:
    explicit JsonReader(std::shared_ptr<Document> doc);
    std::shared_ptr<Document> doc_;
};

// A JsonReader that can also sort.
class SortingJsonReader : public JsonReader {
  public:
    SortingJsonReader() = default;
    explicit SortingJsonReader(JsonReader&& reader) : JsonReader(std::move(reader)) {}

    SortingJsonReader Copy() const;
    SortingJsonReader GetSubReader(std::string_view path) const;
    SortingJsonReader GetSubReader(const JsonPath& path) const;
    SortingJsonReader GetItemReader(int index, std::string_view path) const;
    SortingJsonReader GetItemReader(int index, const JsonPath& path) const;

    // Sorts the array at path: objects by their member key, other items by themselves, compared as
    // JavaScript's < and > do (numbers by value, strings by character, a number and a numeric string
    // by value). Items that compare equal keep their order.
    void SortArray(std::string_view path, std::string_view key, bool ascending = true);
    void SortArray(const JsonPath& path, std::string_view key, bool ascending = true);
    // Rebuilds the object at path with its members ordered by name (anything else becomes {}).
    void SortObject(std::string_view path, bool ascending = true);
    void SortObject(const JsonPath& path, bool ascending = true);
};

// The JSON text with the array at `path` cut to its first `count` items (an answer cut to what its
// request asked for); the text as it is when it does not parse or holds no more items.
std::string KeepFirstAnswerItems(std::string_view json, std::string_view path, std::size_t count);

// Parses `answer` into `reader` and tells whether it holds a list at `path`: the answer is JSON and the
// member there is an array (an empty one too: a day or a plate without rows). A failed request (""), an
// error page, a text that is not JSON and an answer of another shape (an object, a null or nothing where
// the list stands) hold none: the list did not come, and a view says so instead of showing an empty day.
bool ReadListAnswer(JsonReader& reader, std::string_view answer, std::string_view path);
bool ReadListAnswer(JsonReader& reader, std::string_view answer, const JsonPath& path);
// The same for a caller that reads nothing more of the answer.
bool AnswerHoldsArray(std::string_view answer, std::string_view path);
