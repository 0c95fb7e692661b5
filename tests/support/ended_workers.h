#pragma once
// Ending a widget test's workers before the next test starts: a worker still running would ask the next
// test's server (every test's server is reached through the same redirect) or write into its folder.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "common/threads.h"

// Runs the window thread's events until no worker runs any more or `ms` milliseconds pass; true when
// none runs.
inline bool WaitForWorkersToEnd(int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (RunningThreadCount() > 0 && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the last ones handed to the window thread; that may start a worker of its own (an answer
        // that builds a list), which is waited for in turn.
        QCoreApplication::processEvents();
        if (RunningThreadCount() == 0 || waited.elapsed() >= ms) return RunningThreadCount() == 0;
    }
}
