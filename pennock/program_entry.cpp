#include "pennock/program_entry.h"

#include <QApplication>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "common/kit/kit.h"
#include "common/service_settings.h"
#include "common/sysinfo.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/strip_window.h"

void KeepFewHeapArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

int BoardProgramEntry(int argc, char** argv) {
    KeepFewHeapArenas();
    // The window runtime.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennock"));
    InitKit();

    // The globals, released again at a normal exit.
    InitBoardGlobals();
    std::atexit(FreeBoardGlobals);

    // Module set-up: code page and system version; hosts and keys replaced in the settings file.
    InitSystemInfo();
    ApplyServiceSettings(BoardSettingsFile());

    // The start window; its creation starts the fetches and the timer.
    BoardStripWindow window;
    OpenBoardStripWindow(window);
    window.show();

    // The message loop.
    app.exec();
    return 0;
}
