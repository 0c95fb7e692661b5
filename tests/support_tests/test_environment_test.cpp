#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// ctest passes no time zone: the test program's own main() sets China's, as a trader's machine has.
TEST(TestEnvironment, LocalTimeIsChinaTime) {
    const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_EQ(local.tm_hour, 6);
    EXPECT_EQ(local.tm_gmtoff, 8 * 3600);
    EXPECT_EQ(std::getenv("MARKET_DATA_BASE_URL"), nullptr);
}
