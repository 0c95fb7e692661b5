#pragma once
// State that a part of the sector window keeps with the window itself: an object of its own type,
// made as the window's child the first time it is asked for and gone with the window.
//
//   class HoverState : public QObject { public: using QObject::QObject; LoadGeneration loads; };
//   LoadGeneration& loads = WindowCompanion<HoverState>(window).loads;
#include <QObject>

template <class T>
T& WindowCompanion(QObject& window) {
    for (QObject* child : window.children())
        if (auto* companion = dynamic_cast<T*>(child)) return *companion;
    return *new T(&window);
}
