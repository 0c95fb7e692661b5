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

    JsonReader doc = Parsed(
        R"({"data":{"infoList":[{"tcmc":"芯片","n":1.5,"ok":true,"o":{},"z":null}]},)"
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
    EXPECT_EQ(r.GetText("daily"), "8");   // starts with the root name but is a member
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
    JsonReader r;
    EXPECT_FALSE(r.ParseJsonText("null"));  // parses, but there is no document to read
    EXPECT_TRUE(r.ParseJsonText("0"));
    EXPECT_EQ(r.GetText(""), "0");
}
