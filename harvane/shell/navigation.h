#pragma once
// The navigation toolbar 工具条_导航 of the main window: buttons 0 to 5 switch the page of
// 选择夹_容器 and start that page's loaders, 6, 7 and 9 open windows, 8 and 10 start the two small
// programs.
#include <optional>
#include <string>
#include <string_view>

class MainWindow;

// Handler of a click on button `button` (0 to 10) of 工具条_导航. Window thread.
void OnNavToolbar(MainWindow& window, int button);

// Form 1 (the default, and any form outside 1-2): true exactly when `text` is given and is "真".
// Form 2: true exactly when `flag` is given and is not 0.
bool IsIniTrue(std::optional<std::string_view> text = std::nullopt, std::optional<int> flag = std::nullopt,
               int form = 1);

// Where the small programs lie: the program folder + "/小工具/Quelline/Quelline" and
// "/小工具/Pennock/Pennock" ("Quelline.exe" and "Pennock.exe" on Windows).
std::string QuellinePath();
std::string PennockPath();

// Starts `path` without arguments, without a shell and without waiting for it. A missing or
// unstartable program gives false and nothing else.
bool StartSmallProgram(const std::string& path);

// A colour setting written as a decimal number (signed ARGB, possibly with a fraction): the number
// truncated to a whole number, as ARGB. nullopt when the text is not a number.
std::optional<unsigned> ColorFromSettingText(std::string_view text);
