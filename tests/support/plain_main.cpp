#include <gtest/gtest.h>

#include "common/threads.h"
#include "test_environment.h"

int main(int argc, char** argv) {
    SetTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Like the programs: workers of the last tests may still run, so the process ends without
    // tearing down the globals they use.
    EndProcessNow(result);
}
