#include "common/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

JsonReader Parsed(std::string_view text) {
    JsonReader r;
    EXPECT_TRUE(r.ParseJsonText(text)) << text;
    return r;
}

}  // namespace

TEST(JsonReader, ParsesAndReadsByPath) {
    JsonReader r = Parsed("[1,2]");
    EXPECT_EQ(r.GetCount(""), 2);
    EXPECT_EQ(r.GetText("[1]"), "2");
    EXPECT_EQ(r.GetType(""), kJsonArray);

    JsonReader doc = Parsed(R"({"data":{"infoList":[{"tcmc":"芯片","n":1.5,"ok":true,"o":{},"z":null}]},)"
                            R"("选股宝":{"2023-01-05":[{"tcmc":"机器人"}]},"list":[["600001","名字",3]]})");
    EXPECT_EQ(doc.GetText("data.infoList[0].tcmc"), "芯片");
    EXPECT_EQ(doc.GetText("data.infoList[0].n"), "1.5");
    EXPECT_EQ(doc.GetText("data.infoList[0].ok"), "true");
    EXPECT_EQ(doc.GetText("data.infoList[0].o"), "[object Object]");
    EXPECT_EQ(doc.GetText("data.infoList[0].z"), "");
    EXPECT_EQ(doc.GetText("['选股宝']['2023-01-05'][0].tcmc"), "机器人");
    EXPECT_EQ(doc.GetText(R"(["选股宝"]["2023-01-05"][0]["tcmc"])"), "机器人");
    EXPECT_EQ(doc.GetText("list[0][1]"), "名字");
    EXPECT_EQ(doc.GetText("list[0]"), "600001,名字,3");
    EXPECT_EQ(doc.GetText("list[0]", true), R"(["600001","名字",3])");
    EXPECT_EQ(doc.GetText("list.length"), "1");

    // Kinds.
    EXPECT_EQ(doc.GetType("data"), kJsonObject);
    EXPECT_EQ(doc.GetType("data.infoList"), kJsonArray);
    EXPECT_EQ(doc.GetType("data.infoList[0].tcmc"), kJsonString);
    EXPECT_EQ(doc.GetType("data.infoList[0].n"), kJsonNumber);
    EXPECT_EQ(doc.GetType("data.infoList[0].ok"), kJsonBoolean);
    EXPECT_EQ(doc.GetType("data.infoList[0].z"), kJsonNone);
    EXPECT_EQ(doc.GetType("nothing.here"), kJsonNone);

    // Missing, null and wrong kinds read as "" and 0.
    for (const char* path : {"missing", "data.missing[3].x", "data.infoList[9]", "data.infoList[0].z.x",
                             "data.infoList[0].n.x", "list[0][1][5]", "data[", "a..b", "[x]", "a b"}) {
        EXPECT_EQ(doc.GetText(path), "") << path;
        EXPECT_EQ(doc.GetCount(path), 0) << path;
        EXPECT_EQ(doc.GetNumber(path), 0) << path;
        EXPECT_FALSE(doc.HasPath(path)) << path;
    }
    EXPECT_EQ(doc.GetCount("data"), 0);  // an object has no count
}

TEST(JsonReader, RootNameAndEmptyPath) {
    JsonReader fresh;
    EXPECT_TRUE(fresh.HasPath(""));
    EXPECT_EQ(fresh.ToJsonText(), "{}");

    JsonReader r = Parsed(R"({"data":7,"daily":8})");
    EXPECT_EQ(r.GetText("data"), "7");
    EXPECT_EQ(r.GetText("da.data"), "7");
    EXPECT_EQ(r.GetText("daily"), "8");  // starts with the root name but is a member
    EXPECT_EQ(r.GetText("da"), r.GetText(""));

    std::string path = "data";
    EXPECT_TRUE(r.ResolvePath(path));
    EXPECT_EQ(path, "da.data");
    path = "da.data";
    EXPECT_TRUE(r.ResolvePath(path));
    EXPECT_EQ(path, "da.data");
    path = "[0]";
    EXPECT_FALSE(r.ResolvePath(path));
    EXPECT_EQ(path, "da[0]");
    path = "";
    EXPECT_TRUE(r.ResolvePath(path));
    EXPECT_EQ(path, "da");
}

TEST(JsonReader, RejectsAnythingButStrictJson) {
    for (const char* text : {"", " ", "alert(1)", "{a:1}", "{'a':1}", "[1,]", "{\"a\":1,}", "[1] x", "01",
                             "NaN", "undefined", "function(){}", "[1", "\"abc", "{\"a\":1} // c"}) {
        JsonReader r;
        EXPECT_FALSE(r.ParseJsonText(text)) << text;
        EXPECT_EQ(r.GetText(""), "") << text;
        EXPECT_EQ(r.ToJsonText(), "") << text;
        EXPECT_FALSE(r.HasPath("")) << text;
    }
    // Text that is not UTF-8 (a GBK answer that slipped through, broken or overlong sequences,
    // encoded surrogates) does not parse either.
    for (const std::string& text :
         {std::string("{\"n\":\"ST\xB9\xC9\"}"), std::string("[\"\xC0\xAF\"]"),
          std::string("[\"\xED\xA0\x80\"]"), std::string("[\"\xE6\xB6\"]"), std::string("[\"\xFF\"]")}) {
        JsonReader r;
        EXPECT_FALSE(r.ParseJsonText(text)) << text;
    }
    JsonReader r;
    EXPECT_TRUE(r.ParseJsonText("{\"n\":\"ST股\",\"e\":\"\\ud83d\\ude00😀\"}"));
    EXPECT_EQ(r.GetText("n"), "ST股");
    EXPECT_FALSE(r.ParseJsonText("null"));  // parses, but there is no document to read
    EXPECT_TRUE(r.ParseJsonText("0"));
    EXPECT_EQ(r.GetText(""), "0");
}

// Texts that reach the reader with broken bytes are written out with "?" for them: the JSON text is
// always UTF-8 and reads back.
TEST(JsonReader, WrittenTextIsAlwaysUtf8) {
    JsonReader r;
    r.SetText(JsonPath().Key("\x85名"),
              "a\xFF"
              "b\xE6\xB6");
    const std::string json = r.ToJsonText();
    EXPECT_EQ(json, "{\"?名\":\"a?b??\"}");
    JsonReader again;
    EXPECT_TRUE(again.ParseJsonText(json));

    // A name with broken bytes is the name as written: set beside a member of that name, it is that
    // member (never a second "?" that the text would hold twice), and it reads and deletes as such.
    JsonReader named;
    ASSERT_TRUE(named.ParseJsonText(R"({"?":0,"b":1})"));
    named.SetText(JsonPath().Key("\xE3"), "literal");
    EXPECT_EQ(named.ToJsonText(), R"({"?":"literal","b":1})");
    EXPECT_EQ(named.GetText(JsonPath().Key("\xE3")), "literal");
    JsonReader readBack;
    ASSERT_TRUE(readBack.ParseJsonText(named.ToJsonText()));
    EXPECT_EQ(readBack.ToJsonText(), named.ToJsonText());
    named.DeleteMember(JsonPath().Key("\xE3"));
    EXPECT_EQ(named.ToJsonText(), R"({"b":1})");
}

TEST(JsonReader, TextValuesRoundTripByteForByte) {
    const std::string awkward = "it's \"quoted\" C:\\dir\\ \\n not a newline\r\nline2\n\t\x01 ␀ 芯片";
    JsonReader r;
    r.SetText("name", awkward);
    EXPECT_EQ(r.GetText("name"), awkward);
    std::vector<std::string> values;
    ASSERT_EQ(r.JoinNodeValues(values, ""), 1);
    EXPECT_EQ(values[0], awkward);

    // The serialised document is valid JSON that reads back to the same document.
    const std::string json = r.ToJsonText();
    JsonReader again;
    ASSERT_TRUE(again.ParseJsonText(json)) << json;
    EXPECT_EQ(again.GetText("name"), awkward);
    EXPECT_EQ(again.ToJsonText(), json);

    JsonReader lone;
    lone.SetText("p", "a\\b");
    EXPECT_EQ(lone.ToJsonText(), R"({"p":"a\\b"})");
}

TEST(JsonReader, UntrustedNamesStayOneMember) {
    const std::vector<std::string> names = {"a']['b", "a.b", "x]", "'); alert(1); ('", "[0]", "da", "题材'名",
                                            "a\\b",   "\\'", "0"};
    JsonReader r;
    for (const auto& name : names) r.SetText(JsonPath().Key(name), "v:" + name);
    std::vector<std::string> members;
    ASSERT_EQ(r.GetMemberNames(members, ""), static_cast<int>(names.size()));
    EXPECT_EQ(members, names);
    for (const auto& name : names) {
        EXPECT_EQ(r.GetText(JsonPath().Key(name)), "v:" + name) << name;
        EXPECT_EQ(r.GetText(QuotePathKey(name)), "v:" + name) << name;
    }
    EXPECT_FALSE(r.HasPath("a"));
    EXPECT_FALSE(r.HasPath("a.b"));  // "a" has no member "b": only the literal name "a.b" exists

    // Built paths go through objects and arrays as text paths do.
    JsonReader doc = Parsed(R"({"选股宝":{"2023-01-05":[{"tcmc":"AI"}]}})");
    EXPECT_EQ(doc.GetText(JsonPath().Key("选股宝").Key("2023-01-05").Index(0).Key("tcmc")), "AI");
    EXPECT_EQ(doc.GetText(JsonPath().Key("选股宝").Key("2023-01-05").Key("0").Key("tcmc")), "AI");
}

TEST(JsonReader, SetTextObjectModeAssignsThenMerges) {
    JsonReader r;
    r.SetText("day", R"({"a":1,"n":{"x":"1"},"arr":[1]})", true);
    EXPECT_EQ(r.GetJsonText("day"), R"({"a":1,"n":{"x":"1"},"arr":[1]})");
    r.SetText("day", R"({"b":"2","n":{"y":true},"arr":[2,3],"a":5})", true);
    EXPECT_EQ(r.GetJsonText("day"), R"({"a":5,"n":{"x":"1","y":true},"arr":[1,2,3],"b":"2"})");

    r.SetText("empty", "", true);
    EXPECT_EQ(r.GetJsonText("empty"), "{}");
    EXPECT_EQ(r.GetType("empty"), kJsonObject);

    r.SetText("s", "text");
    r.SetText("s", R"({"k":1})", true);  // not an object yet: assigned
    EXPECT_EQ(r.GetJsonText("s"), R"({"k":1})");

    r.SetText("bad", "{k:1}", true);  // not JSON: nothing happens
    EXPECT_FALSE(r.HasPath("bad"));

    r.SetText("no.parent", "x");  // the parent does not exist: nothing happens
    EXPECT_FALSE(r.HasPath("no"));
    r.SetText(JsonPath().Key("day").Key("new"), "x");
    EXPECT_EQ(r.GetText("day.new"), "x");
}

TEST(JsonReader, ArrayItems) {
    JsonReader r = Parsed(R"({"s":"text","a":[1]})");
    r.AddArrayItem(R"({"k":1})", "s", true);
    EXPECT_EQ(r.GetJsonText("s"), R"([{"k":1}])");
    r.AddArrayItem("2", "a", true);
    r.AddArrayItem("first", "a", false, true);
    EXPECT_EQ(r.GetJsonText("a"), R"(["first",1,2])");
    r.AddArrayItem("x", "missing");
    EXPECT_EQ(r.GetJsonText("missing"), R"(["x"])");
    r.AddArrayItem("not json", "a", true);
    EXPECT_EQ(r.GetCount("a"), 3);

    EXPECT_EQ(r.GetItemText(0, "a"), "first");
    EXPECT_EQ(r.GetItemText(1, "a"), "");  // only string items give a text
    EXPECT_EQ(r.GetItemText(1, "a", true), "1");
    r.SetItem(4, "a", "e");
    EXPECT_EQ(r.GetJsonText("a"), R"(["first",1,2,null,"e"])");
    r.RemoveItem(-1, "a");
    r.RemoveItem(0, "a");
    r.RemoveItem(9, "a");
    EXPECT_EQ(r.GetJsonText("a"), R"([1,2,null])");

    JsonReader item = r.GetItemReader(1, "a");
    EXPECT_EQ(item.ToJsonText(), "2");
    JsonReader sub = r.GetSubReader("s[0]");
    EXPECT_EQ(sub.GetText("k"), "1");
    sub.SetText("k", "changed");  // a copy: the original is untouched
    EXPECT_EQ(r.GetText("s[0].k"), "1");
    JsonReader none = r.GetSubReader("missing.x");
    EXPECT_EQ(none.ToJsonText(), "");
    EXPECT_FALSE(none.HasPath(""));
}

TEST(JsonReader, FindNumberTellsAMissingNumberFromZero) {
    const JsonReader r =
        Parsed(R"({"zero":0,"zeroText":"0","n":-1.5,"t":" 12 ","null":null,"empty":"",)"
               R"("word":"abc","inf":"Infinity","b":true,"o":{"v":1},"a":[1],"list":[null,0]})");
    for (auto [path, value] : std::initializer_list<std::pair<const char*, double>>{
             {"zero", 0}, {"zeroText", 0}, {"n", -1.5}, {"t", 12}, {"list[1]", 0}}) {
        ASSERT_TRUE(r.FindNumber(path).has_value()) << path;
        EXPECT_DOUBLE_EQ(*r.FindNumber(path), value) << path;
    }
    for (const char* path :
         {"missing", "null", "empty", "word", "inf", "b", "o", "a", "list[0]", "list[5]", "o.x"})
        EXPECT_FALSE(r.FindNumber(path).has_value()) << path;
    EXPECT_DOUBLE_EQ(*r.FindNumber(JsonPath().Key("o").Key("v")), 1);
    EXPECT_FALSE(r.FindNumber(JsonPath().Key("null")).has_value());
    JsonReader broken;
    broken.ParseJsonText("{");
    EXPECT_FALSE(broken.FindNumber("").has_value());
}

TEST(JsonReader, MembersNumbersAndDeletes) {
    JsonReader r = Parsed(R"({"n":"12.5","b":true,"x":3,"big":1e21,"small":1e-7,"o":{"q":1,"p":2}})");
    EXPECT_DOUBLE_EQ(r.GetNumber("n"), 12.5);
    EXPECT_DOUBLE_EQ(r.GetNumber("x"), 3);
    EXPECT_DOUBLE_EQ(r.GetNumber("b"), 1);
    EXPECT_EQ(r.GetNumber("o"), 0);
    // Texts that are no number read as 0, whatever the C library's number reading takes.
    for (const char* text : {"inf", "-INF", "nan", "NaN", "infinity", "Infinity", "-Infinity", " iNfInItY ",
                             "1e999", "0x10", "", " ", "12abc", "--1"}) {
        JsonReader t = Parsed(std::string("{\"v\":\"") + text + "\"}");
        EXPECT_EQ(t.GetNumber("v"), 0) << text;
    }
    for (auto [text, value] : std::initializer_list<std::pair<const char*, double>>{
             {" -2.5 ", -2.5}, {"+7", 7}, {".5", 0.5}, {"-.5", -0.5}, {"1e3", 1000}}) {
        JsonReader t = Parsed(std::string("{\"v\":\"") + text + "\"}");
        EXPECT_DOUBLE_EQ(t.GetNumber("v"), value) << text;
    }
    EXPECT_EQ(r.GetText("big"), "1e+21");
    EXPECT_EQ(r.GetText("small"), "1e-7");
    r.SetNumber("x", 0.1 + 0.2);
    EXPECT_EQ(r.GetText("x"), "0.30000000000000004");
    r.SetNumber("y", 100);
    EXPECT_EQ(r.GetJsonText("y"), "100");

    std::vector<std::string> names{"old"};
    EXPECT_EQ(r.GetMemberNames(names, "o"), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"q", "p"}));
    EXPECT_EQ(r.GetMemberNames(names, "x"), 0);
    EXPECT_TRUE(names.empty());

    r.DeleteMember("o.q");
    r.DeleteMember("nothing.there");
    EXPECT_EQ(r.GetJsonText("o"), R"({"p":2})");

    // A duplicate member name keeps one value: the last, in the first place.
    JsonReader dup = Parsed(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(dup.ToJsonText(), R"({"a":3,"b":2})");

    r.ClearDocument();
    EXPECT_EQ(r.ToJsonText(), "{}");
}

TEST(JsonReader, NumberTexts) {
    const std::vector<std::pair<double, std::string>> cases = {{0, "0"},
                                                               {-0.0, "0"},
                                                               {1.5, "1.5"},
                                                               {-2, "-2"},
                                                               {100, "100"},
                                                               {1e21, "1e+21"},
                                                               {1e20, "100000000000000000000"},
                                                               {123e-9, "1.23e-7"},
                                                               {0.000001, "0.000001"},
                                                               {1.0 / 3, "0.3333333333333333"},
                                                               {9007199254740993.0, "9007199254740992"},
                                                               {-1.25e-10, "-1.25e-10"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(JsNumberText(value), text) << text;
}

TEST(JsonReader, JoinNodeValues) {
    JsonReader r = Parsed(R"({"s":"x","o":{"n":2,"z":null,"a":[true]}})");
    std::vector<std::string> values;
    EXPECT_EQ(r.JoinNodeValues(values, ""), 1);
    EXPECT_EQ(values, (std::vector<std::string>{"x"}));
    EXPECT_EQ(r.JoinNodeValues(values, "", true), 3);
    EXPECT_EQ(values, (std::vector<std::string>{"x", "2", "true"}));
    EXPECT_EQ(r.JoinNodeValues(values, "missing"), 0);
}

TEST(JsonReader, SortsArraysAndObjects) {
    SortingJsonReader r;
    ASSERT_TRUE(r.ParseJsonText(R"({"a":[{"n":1,"id":"a"},{"n":3,"id":"b"},{"n":2,"id":"c"}],)"
                                R"("s":["b","a","10","9"],"m":[3,"10",2],"o":{"b":1,"a":2,"c":3}})"));
    r.SortArray("a", "n", false);
    EXPECT_EQ(r.GetJsonText("a"), R"([{"n":3,"id":"b"},{"n":2,"id":"c"},{"n":1,"id":"a"}])");
    r.SortArray("a", "n");
    EXPECT_EQ(r.GetText("a[0].id") + r.GetText("a[1].id") + r.GetText("a[2].id"), "acb");
    r.SortArray("s", "", true);  // strings compare as texts
    EXPECT_EQ(r.GetJsonText("s"), R"(["10","9","a","b"])");
    r.SortArray("m", "", true);  // a number and a numeric string compare by value
    EXPECT_EQ(r.GetJsonText("m"), R"([2,3,"10"])");
    r.SortObject("o", false);
    EXPECT_EQ(r.GetJsonText("o"), R"({"c":3,"b":1,"a":2})");
    r.SortObject("o");
    EXPECT_EQ(r.GetJsonText("o"), R"({"a":2,"b":1,"c":3})");

    SortingJsonReader sub = r.GetSubReader("a");
    sub.SortArray("", "n", false);
    EXPECT_EQ(sub.GetText("[0].n"), "3");
}

TEST(JsonReader, CopySharesTheDocumentUntilAParse) {
    JsonReader r;
    JsonReader c = r.Copy();
    c.SetText("k", "v");
    EXPECT_EQ(r.GetText("k"), "v");
    c.ParseJsonText("[1]");
    EXPECT_EQ(r.GetText("k"), "v");
    EXPECT_EQ(c.GetCount(""), 1);
}

TEST(JsonReader, BadInputNeverCrashes) {
    JsonReader r;
    ScriptErrorInfo info;
    EXPECT_FALSE(r.ParseJsonText(std::string(100000, '[') + std::string(100000, ']'), false, &info));
    EXPECT_NE(info.Number, 0);
    EXPECT_EQ(info.Description, "nested too deeply");

    std::string deepOk = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
    EXPECT_TRUE(r.ParseJsonText(deepOk, false, &info));
    EXPECT_EQ(info.Number, 0);
    EXPECT_EQ(r.ToJsonText(), deepOk);

    EXPECT_FALSE(r.ParseJsonText("{\"a\":\n [1,2,", false, &info));
    EXPECT_EQ(info.Line, 2);

    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    EXPECT_FALSE(r.ParseJsonText(binary));
    EXPECT_FALSE(r.ParseJsonText(std::string_view("{\"a\":1}\0x", 9)));

    // Truncated anywhere: a failed parse.
    const std::string whole = R"({"list":[["600001","\u82af\u7247",1.5e3,true,null,{"k":[]}]],"n":-0.5})";
    ASSERT_TRUE(r.ParseJsonText(whole));
    for (std::size_t n = 0; n < whole.size(); ++n) EXPECT_FALSE(r.ParseJsonText(whole.substr(0, n))) << n;
}

TEST(JsonReader, HugeAnswerParses) {
    const std::string row = R"({"code":"600001","name":"\u82af\u7247","v":1234.5},)";
    std::string rows = row;
    while (rows.size() < 50u * 1024 * 1024) rows += rows;  // doubling: 2^n rows
    std::string huge = "[" + rows;
    huge.back() = ']';
    JsonReader r;
    ASSERT_TRUE(r.ParseJsonText(huge));
    EXPECT_EQ(r.GetText("[1000].name"), "芯片");
    EXPECT_EQ(r.GetCount(""), static_cast<int>(huge.size() / row.size()));
}
