#include "harvane/sectors/custom_sector_edit.h"

#include <algorithm>
#include <vector>

#include "common/data_file.h"
#include "common/regex_matcher.h"  // RemoveBlankLines
#include "common/text.h"

std::string CustomSectorListPath() {
    return DataFilePath("自选板块.txt");
}

std::string AddCustomSectorEntry(std::string_view list, std::string_view entry, bool* added) {
    bool present = false;
    for (const std::string& line : SplitLines(list)) present = present || line == entry;
    if (added) *added = !present;
    if (present) return std::string(list);
    return RemoveBlankLines(std::string(entry) + "\r\n" + std::string(list));
}

namespace {

// The name and the day of an entry line.
bool EntryIs(std::string_view line, std::string_view name, std::string_view day) {
    const std::size_t marks = line.find("##");
    if (marks == std::string_view::npos || line.substr(0, marks) != name) return false;
    const std::size_t bar = line.find('|', marks + 2);
    return bar != std::string_view::npos && line.substr(marks + 2, bar - marks - 2) == day;
}

}  // namespace

std::string RemoveCustomSectorEntry(std::string_view list, std::string_view name, std::string_view day,
                                    bool* removed) {
    std::vector<std::string> lines = SplitLines(list);
    const auto entry =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return EntryIs(line, name, day); });
    if (removed) *removed = entry != lines.end();
    if (entry != lines.end()) lines.erase(entry);
    return JoinLines(lines);
}

void EditCustomSectors(SectorWindow&, CustomSectorEdit) {}
