#pragma once
// Helpers of the kit tests: running window events until a condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "common/kit/kit.h"

// Processes window events until `done` is true or `ms` milliseconds pass; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Processes every event already queued (and what those post in turn, a few rounds).
inline void DrainEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
