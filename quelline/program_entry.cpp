#include "quelline/program_entry.h"

#include <QApplication>
#include <cstdlib>

#include "common/kit/kit.h"
#include "common/sysinfo.h"
#include "common/threads.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"

int MonitorProgramEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelline"));
    return RunMonitorProgram();
}

int RunMonitorProgram() {
    InitKit();
    InitMonitorGlobals();
    std::atexit(FreeMonitorGlobals);
    InitSystemInfo();

    MonitorWindow window;
    if (!OpenMonitorWindow(window)) EndProcessNow(0);
    window.show();
    QApplication::exec();
    return 0;
}
