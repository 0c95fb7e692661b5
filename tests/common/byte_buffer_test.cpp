// GrowableByteBuffer: appending, finding, reading parts and loading files.
#include "common/byte_buffer.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

TEST(GrowableByteBuffer, AppendFindAndReadPart) {
    GrowableByteBuffer b;
    EXPECT_TRUE(b.Empty());
    b.Append(std::string("ab\0cd", 5));
    b.Append("ab");
    EXPECT_EQ(b.Size(), 7u);
    EXPECT_EQ(b.Find("ab"), 0u);
    EXPECT_EQ(b.Find("ab", 1), 5u);
    EXPECT_EQ(b.Find("", 7), 7u);
    EXPECT_EQ(b.Find("x"), GrowableByteBuffer::npos);
    EXPECT_EQ(b.Find("ab", 8), GrowableByteBuffer::npos);
    EXPECT_EQ(b.ReadPart(1, 3), std::string("b\0c", 3));
    EXPECT_EQ(b.ReadPart(5, 100), "ab");
    EXPECT_EQ(b.ReadPart(7, 1), "");
    b.Clear();
    EXPECT_TRUE(b.Empty());
}

TEST(GrowableByteBuffer, LoadFileReplacesTheContentOrEmptiesIt) {
    TempFolder dir;
    const std::string bytes("\xD5\xC7\0\r\n", 5);
    dir.Write("plates.txt", bytes);
    GrowableByteBuffer b;
    b.Append("old");
    ASSERT_TRUE(b.LoadFile(dir.File("plates.txt")));
    EXPECT_EQ(b.Bytes(), bytes);

    EXPECT_FALSE(b.LoadFile(dir.File("missing.txt")));
    EXPECT_TRUE(b.Empty());
    b.Append("old");
    EXPECT_FALSE(b.LoadFile(dir.Path()));  // a folder is no file
    EXPECT_TRUE(b.Empty());
}
