// Parse, serialise, parse again: the second document must be the first. The first line of the
// input is also used as a path for reads and writes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    SortingJsonReader doc;
    if (doc.ParseJsonText(input) || !doc.ParseFailed()) {
        const std::string text = doc.ToJsonText();
        JsonReader again;
        again.ParseJsonText(text);
        if (again.ParseFailed() || again.ToJsonText() != text) std::abort();
    } else if (!doc.ToJsonText().empty()) {
        std::abort();
    }

    // Paths: the first line, tried on the document of the rest.
    const std::size_t nl = input.find('\n');
    const std::string_view path =
        input.substr(0, nl == std::string_view::npos ? std::min<size_t>(size, 64) : nl);
    const std::string_view rest = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
    SortingJsonReader r;
    if (!r.ParseJsonText(rest)) r.ParseJsonText(R"({"a":[1,"2",{"b":null}],"da":{"x":true},"s":"text"})");
    std::string resolved(path);
    r.ResolvePath(resolved);
    (void)r.GetText(path);
    (void)r.GetText(path, true);
    (void)r.GetType(path);
    (void)r.GetCount(path);
    (void)r.GetNumber(path);
    std::vector<std::string> out;
    r.GetMemberNames(out, path);
    r.JoinNodeValues(out, path, true);
    (void)r.GetSubReader(path).ToJsonText();
    r.SetText(path, "v");
    r.SetText(path, R"({"m":[1]})", true);
    r.SetText(path, R"({"m":[2],"n":{}})", true);
    r.AddArrayItem("3", path, true, size & 1);
    r.SortArray(path, "m", size & 2);
    r.SortObject("", size & 4);
    r.SetItem(static_cast<int>(size % 7), path, "[1]", true);
    r.RemoveItem(-1, path);
    r.DeleteMember(path);
    r.SetText(JsonPath().Key(path), "literal");
    if (r.GetText(JsonPath().Key(path)) != "literal" && !r.ParseFailed() && r.GetType("") == kJsonObject)
        std::abort();
    const std::string text = r.ToJsonText();
    JsonReader check;
    check.ParseJsonText(text);
    if (check.ToJsonText() != text) std::abort();
    return 0;
}
