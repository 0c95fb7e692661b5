#include "common/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameTest, NamesBecomeOneComponentInsideTheFolder) {
    struct Case {
        const char* name;
        const char* component;
    } cases[] = {
        {"机器人", "机器人"},
        {"A/B", "AB"},
        {"..\\x", "..x"},
        {"../x", "..x"},
        {"..", ""},
        {"../", ""},
        {"/", ""},
        {"", ""},
        {"a\r\nb\tc", "abc"},
        {"C:<>\"|?*d", "Cd"},
        {"...", ""},
        {"a.b", "a.b"},
        {"华为.概念", "华为.概念"},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFileNameComponent(c.name), c.component) << c.name;
}

}  // namespace
