#include "harvane/sectors/custom_sector_edit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/data_file.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/regex_matcher.h"  // RemoveBlankLines
#include "common/text.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/plate_lists.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"

std::string AddCustomSectorEntry(std::string_view list, std::string_view entry, bool* added) {
    bool present = false;
    for (const std::string& line : SplitLines(list)) present = present || line == entry;
    if (added) *added = !present;
    if (present) return std::string(list);
    return RemoveBlankLines(std::string(entry) + "\r\n" + std::string(list));
}

namespace {

// An entry line of that name and day.
bool EntryIs(std::string_view line, std::string_view name, std::string_view day) {
    const CustomSector entry = ParseCustomSectorLine(line);
    return line.find("##") != std::string_view::npos && entry.name == name && entry.day == day;
}

}  // namespace

std::string RemoveCustomSectorEntry(std::string_view list, std::string_view name, std::string_view day,
                                    bool* removed) {
    std::vector<std::string> lines = SplitLines(list);
    const auto entry = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return EntryIs(line, name, day); });
    if (removed) *removed = entry != lines.end();
    if (entry != lines.end()) lines.erase(entry);
    return JoinLines(lines);
}

// ---- the command ---------------------------------------------------------------------------------------

void EditCustomSectors(SectorWindow& window, CustomSectorEdit edit) {
    CheckWindowThread("EditCustomSectors");
    auto* plates = window.Control<SuperList>("超级列表框_题材列表");
    auto* tabs = window.Control<KitTabs>("选择夹_连板标识");
    std::string name, day;
    if (edit == CustomSectorEdit::kRemove) {
        const int row = themeListHoverRow.load();
        if (!plates || row < 0 || row >= plates->RowCount()) return;
        name = RemoveBlankLines(plates->Text(row, 1));
        day = plates->Text(row, 4);
    }
    const std::string entry = pendingCustomSectorLine.Get();
    // The file changes under its lock; an existing file that cannot be read is left alone.
    std::optional<std::string> list;
    UpdateTextDataFile(DataFilePath(kCustomSectorFile), [&](std::string& text) {
        bool changed = false;
        text = edit == CustomSectorEdit::kAdd ? AddCustomSectorEntry(text, entry, &changed)
                                              : RemoveCustomSectorEntry(text, name, day, &changed);
        list = text;
        return changed;
    });
    if (!list) return;
    if (edit == CustomSectorEdit::kRemove || (tabs && tabs->Current() == 2)) LoadCustomSectors(window, *list);
}
