// main() of the widget tests: one QApplication for the whole run (offscreen).
#include <gtest/gtest.h>

#include <QApplication>

#include "common/threads.h"
#include "test_environment.h"

int main(int argc, char** argv) {
    SetTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Like the programs: workers of the last tests may still run, so the process ends without
    // tearing down the globals they use.
    EndProcessNow(result);
}
