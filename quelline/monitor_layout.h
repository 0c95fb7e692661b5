#pragma once
// The monitor window's measures, shared by the window and its settings panel.

// Height of the title bar: the window is dragged by it.
inline constexpr int kMonitorTitleHeight = 30;
// The window's designed size.
inline constexpr int kMonitorWidth = 381;
inline constexpr int kMonitorHeight = 680;
// The window's height while the settings panel is open (its width is then kMonitorWidth).
inline constexpr int kPanelWindowHeight = 450;
