#pragma once
// Reading the export window that a trigger shows modally.
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

#include "harvane/exports/export_block_window.h"

// Runs `open`, which shows the export window modally, hands the window to `read` and closes it. The
// reading is bound to this call: when `open` shows no window, it is dropped on return instead of firing
// in a later test's window and writing into the caller's state after it is gone.
inline void ReadExportWindow(const std::function<void()>& open,
                             const std::function<void(ExportBlockWindow&)>& read) {
    const QObject call;
    QTimer::singleShot(0, &call, [&] {
        auto* w = qobject_cast<ExportBlockWindow*>(QApplication::activeModalWidget());
        if (!w) return;
        read(*w);
        w->close();
    });
    open();
}
