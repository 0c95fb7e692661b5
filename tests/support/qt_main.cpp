// main() of the widget tests: one QApplication for the whole run (offscreen).
#include <gtest/gtest.h>

#include <QApplication>

#include "test_environment.h"

int main(int argc, char** argv) {
    SetTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
