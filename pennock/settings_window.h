#pragma once
// BoardSettingsWindow: Pennock's settings, titled "设置". Every control writes its key of the settings
// file the moment it changes (there is no OK or Cancel); the sort modes and the reason flag also
// change the strip's globals at once, the height when the edit box loses the focus.
#include <QWidget>
#include <string_view>

#include "common/kit/kit.h"  // FindControl

class BoardSettingsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BoardSettingsWindow(QWidget* parent = nullptr);

    template <class T>
    T* Control(std::string_view name) const {
        return FindControl<T>(this, name);
    }
};

// The creation event: the window's top edge, the globals and the controls from the settings file.
void OpenBoardSettingsWindow(BoardSettingsWindow& window);
