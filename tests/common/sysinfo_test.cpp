#include "common/sysinfo.h"

#include <gtest/gtest.h>

TEST(SysInfo, SetsCodePageAndVersion) {
    programCodePage = 65001;  // whatever it was before, start-up makes it GBK
    EXPECT_EQ(InitSystemInfo(), 0);
    EXPECT_EQ(programCodePage, 936u);
    EXPECT_GE(osVersion, 0x0600);  // the modern (Vista and later) path of version-dependent features
#ifndef _WIN32
    EXPECT_EQ(osVersion, 0x0A00);
#endif
}
