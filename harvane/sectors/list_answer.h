#pragma once
// Whether a web answer of the sector window brought the list its loader reads.
#include <string_view>

class JsonReader;
class JsonPath;

// Parses `answer` into `reader` and tells whether it holds the list at `list`: the answer is JSON and
// the member there is an array (an empty one too: a day or a plate without rows). A failed request
// (""), an error page, a text that is not JSON and an answer of another shape (an object, a null or
// nothing where the list stands) hold none: the list did not come, and the view says so instead of
// showing an empty day.
bool ReadListAnswer(JsonReader& reader, std::string_view answer, const JsonPath& list);
