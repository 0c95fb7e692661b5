#pragma once
// The 加入自选 and 删除自选 commands of the sector window: a plate entry added to the user's custom
// sectors (CustomSectorList, "数据/自选板块.txt": one "name##day|code" line per entry) or the entry of
// the plate row under the pointer removed from them.
#include <string>
#include <string_view>

class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

// The list with `entry` as its first line and its blank lines removed; the list as it was when a whole
// line already equals the entry (`added` tells which).
std::string AddCustomSectorEntry(std::string_view list, std::string_view entry, bool* added = nullptr);

// The list without the first line whose name (before the first "##") is `name` and whose day
// (between that "##" and the next "|") is `day`; the list as it was when no line has both. The other
// lines keep their order; the result has no CRLF after its last line.
std::string RemoveCustomSectorEntry(std::string_view list, std::string_view name, std::string_view day,
                                    bool* removed = nullptr);

// ---- the command ---------------------------------------------------------------------------------------

// The two commands, on the window thread: kAdd puts pendingCustomSectorLine first (unless the list
// holds it already), kRemove takes out the entry of the plate-list row under the pointer
// (themeListHoverRow: its name and its day in column 4). The file changes under its lock; the plate
// list shows the new list at once when it shows the custom sectors (tab 2; a removal always does).
enum class CustomSectorEdit { kAdd, kRemove };
void EditCustomSectors(SectorWindow& window, CustomSectorEdit edit);
