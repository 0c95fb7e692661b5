#include "harvane/sectors/sector_setup.h"

#include "common/data_file.h"
#include "common/datetime.h"
#include "common/regex_matcher.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/state/settings.h"

bool SectorWindowOpensMaximised(std::string_view rememberPlace) {
    return rememberPlace == "真";
}

std::string SectorDateCaption(int openMode, const std::string& tradingDate, const std::string& themeDate) {
    return openMode == kSectorOpenedFromNavigation ? tradingDate : themeDate;
}

std::string EnclosedPlateListText(std::string_view directoryText) {
    std::string text;
    text.reserve(directoryText.size() + 4);
    text += "\r\n";
    text += directoryText;
    text += "\r\n";
    return text;
}

std::string PlateListLinesOf(std::string_view directoryText) {
    return RemoveBlankLines(directoryText);
}

std::string SectorCalendarLimit(std::string_view day) {
    double value = 0;
    if (day.empty() || !ReadDateText(day, value)) return {};
    const double last = LastDayOfMonth(value);
    return last == 0 ? std::string() : FormatDateTime(last, 1, 1);
}

std::string MonthDayOfDate(std::string_view day) {
    const std::size_t dash = day.find('-');
    return dash == std::string_view::npos ? std::string() : std::string(day.substr(dash + 1));
}

std::string TextBeforeFirstCrlf(std::string_view cellText) {
    const std::size_t crlf = cellText.find("\r\n");
    return crlf == std::string_view::npos ? std::string() : std::string(cellText.substr(0, crlf));
}

namespace {
std::string ReadPlateDirectory() {
    return ReadDataFile(DataFilePath(kPlateDirectoryFile));
}
}  // namespace

bool ReadSectorWindowMaximised() {
    return SectorWindowOpensMaximised(ReadSetting(settings::kSectorRememberPlace));
}

std::string ReadSectorPlateListText() {
    return EnclosedPlateListText(ReadPlateDirectory());
}

std::string ReadPlateListLines() {
    return PlateListLinesOf(ReadPlateDirectory());
}
