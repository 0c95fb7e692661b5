#pragma once
// Connecting the main window's handlers to its controls by name. Each set of handlers marks the
// controls it has connected, so connecting again (after a page added controls) wires only the new
// ones and never connects a handler twice.
#include <QString>
#include <QWidget>

// The control `name` of `root` (nullptr when there is none, or of another type).
template <class T>
T* FindControl(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromUtf8(name));
}

// The control `name` of `root` when it exists and has not been wired for `purpose` yet; it is then
// marked as wired. nullptr otherwise.
template <class T>
T* Unwired(QWidget& root, const char* name, const char* purpose) {
    T* control = FindControl<T>(root, name);
    if (!control || control->property(purpose).toBool()) return nullptr;
    control->setProperty(purpose, true);
    return control;
}
