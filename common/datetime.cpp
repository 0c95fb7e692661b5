#include "common/datetime.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "common/halfwidth.h"

namespace {

constexpr long long kUnixEpochOleDay = 25569;  // 1970-01-01 as a date-time value
constexpr long long kUtc8Seconds = 8 * 3600;

struct Pictures {
    const char* date;
    const char* time;
    const char* monthDay;
    const char* hoursMinutes;
    const char* minutesSeconds;
};

const Pictures kFormats[4] = {
    {"yyyy年MM月dd日 ", "hh时mm分ss秒", "MM月dd日", "hh时mm分", "mm分ss秒"},
    {"yyyy-MM-dd ", "hh:mm:ss", "MM-dd", "hh:mm", "mm:ss"},
    {"yyyy/MM/dd ", "hh/mm/ss", "MM/dd", "hh/mm", "mm/ss"},
    {"yyyyMMdd", "hhmmss", "MMdd", "hhmm", "mmss"},
};

void AppendNumber(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out.push_back('-');
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Writes one picture; `date` chooses which letters are fields (y M d, or h H m s).
std::string FormatPicture(const CivilDateTime& t, std::string_view picture, bool date, bool force24) {
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        const bool field =
            date ? (c == 'y' || c == 'M' || c == 'd') : (c == 'h' || c == 'H' || c == 'm' || c == 's');
        if (!field) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        i += run;
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'y':
                if (run >= 3)
                    AppendNumber(out, t.year, 4);
                else
                    AppendNumber(out, t.year % 100, width);
                break;
            case 'M':
                AppendNumber(out, t.month, width);
                break;
            case 'd':
                AppendNumber(out, t.day, width);
                break;
            case 'H':
                AppendNumber(out, t.hour, width);
                break;
            case 'h': {
                const int hour = force24 ? t.hour : (t.hour % 12 == 0 ? 12 : t.hour % 12);
                AppendNumber(out, hour, width);
                break;
            }
            case 'm':
                AppendNumber(out, t.minute, width);
                break;
            case 's':
                AppendNumber(out, t.second, width);
                break;
        }
    }
    return out;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool Eat(std::string_view& s, std::string_view word) {
    if (s.substr(0, word.size()) != word) return false;
    s.remove_prefix(word.size());
    return true;
}

// Takes up to `maxDigits` ASCII digits; returns how many were taken.
std::size_t EatDigits(std::string_view& s, std::size_t maxDigits, int& value) {
    std::size_t n = 0;
    value = 0;
    while (n < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[n]))) {
        value = value * 10 + (s[n] - '0');
        ++n;
    }
    s.remove_prefix(n);
    return n;
}

std::size_t DigitRun(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
    return n;
}

// "9:30", "09:30:15", "09:30:15.250", "9时30分", "9时30分15秒"; the whole rest must be the time.
bool ReadTime(std::string_view s, CivilDateTime& t) {
    if (EatDigits(s, 2, t.hour) == 0) return false;
    if (Eat(s, ":")) {
        if (EatDigits(s, 2, t.minute) == 0) return false;
        if (Eat(s, ":")) {
            if (EatDigits(s, 2, t.second) == 0) return false;
            if (Eat(s, ".")) {
                int ms = 0;
                const std::size_t n = EatDigits(s, 3, ms);
                if (n == 0) return false;
                t.millisecond = n == 1 ? ms * 100 : n == 2 ? ms * 10 : ms;
                int ignored;
                EatDigits(s, SIZE_MAX, ignored);
            }
        }
    } else if (Eat(s, "时")) {
        if (EatDigits(s, 2, t.minute) > 0) {
            Eat(s, "分");
            if (EatDigits(s, 2, t.second) > 0) Eat(s, "秒");
        }
    } else {
        return false;
    }
    return s.empty() && t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

int WindowYear(int year, std::size_t digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool ToCivil(double value, CivilDateTime& t) {
    return SplitDateTime(value, t);
}

// Seconds from 1970-01-01 08:00:00 local to the date-time, fractions of a second dropped.
bool SecondsSinceEpochUtc8(double dateTime, long long& seconds) {
    CivilDateTime t;
    if (!ToCivil(dateTime, t)) return false;
    const long long days = static_cast<long long>(MakeDateTime(t.year, t.month, t.day)) - kUnixEpochOleDay;
    seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - kUtc8Seconds;
    return true;
}

}  // namespace

int GetLocaleClockSetting() {
    return 1;
}

std::string FormatVariantTime(double dateTime, std::string_view datePicture, std::string_view timePicture,
                              bool force24Hours) {
    CivilDateTime t;
    if (!ToCivil(dateTime, t)) return "";
    return FormatPicture(t, datePicture, true, force24Hours) +
           FormatPicture(t, timePicture, false, force24Hours);
}

std::string FormatDateTime(double dateTime, int format, int part, int clock) {
    const Pictures& p = kFormats[(format >= 0 && format <= 3) ? format : 0];
    std::string date, time;
    switch (part) {
        case 1:
            date = TrimSpaces(p.date);
            break;
        case 2:
            date = p.monthDay;
            break;
        case 3:
            time = p.time;
            break;
        case 4:
            time = p.hoursMinutes;
            break;
        case 5:
            time = p.minutesSeconds;
            break;
        default:
            date = p.date;
            time = p.time;
            break;
    }
    const bool use24 = clock == kClock24Hour || (clock != kClock12Hour && GetLocaleClockSetting() == 1);
    if (use24) {
        for (std::size_t at = time.find("hh"); at != std::string::npos; at = time.find("hh", at + 2))
            time.replace(at, 2, "HH");
    }
    return FormatVariantTime(dateTime, date, time, false);
}

bool ReadDateText(std::string_view text, double& value) {
    const std::string half = ToHalfWidthText(text);
    std::string_view s = TrimSpaces(half);
    CivilDateTime t{0, 0, 0};
    const std::size_t run = DigitRun(s);
    std::size_t yearDigits;
    const std::string_view afterRun = s.substr(run);
    const bool compactEnds =
        afterRun.empty() || afterRun[0] == ' ' || afterRun[0] == '\t' || afterRun.substr(0, 3) == "日";
    if ((run == 8 || run == 6) && compactEnds) {
        // Compact: yyyyMMdd or yyMMdd.
        yearDigits = run - 4;
        EatDigits(s, yearDigits, t.year);
        EatDigits(s, 2, t.month);
        EatDigits(s, 2, t.day);
    } else {
        if (run == 0 || run > 4) return false;
        yearDigits = EatDigits(s, 4, t.year);
        std::string_view second;
        if (Eat(s, "年")) {
            second = "月";
        } else if (!s.empty() && (s[0] == '-' || s[0] == '/' || s[0] == '.' || s[0] == ':')) {
            second = s.substr(0, 1);
            s.remove_prefix(1);
        } else {
            return false;
        }
        if (EatDigits(s, 2, t.month) == 0 || !Eat(s, second)) return false;
        if (EatDigits(s, 2, t.day) == 0) return false;
    }
    Eat(s, "日");
    if (!s.empty()) {
        if (s[0] != ' ' && s[0] != '\t') return false;
        if (!ReadTime(TrimSpaces(s), t)) return false;
    }
    t.year = WindowYear(t.year, yearDigits);
    if (!IsValidDate(t.year, t.month, t.day)) return false;
    value = MakeDateTime(t);
    return true;
}

std::string ReformatDateText(std::string_view text, int format) {
    double value;
    if (!ReadDateText(text, value)) return "";
    return FormatDateTime(value, format, 1);
}

double LastDayOfMonth(double dateTime) {
    CivilDateTime t;
    if (!ToCivil(dateTime, t)) return 0;
    return MakeDateTime(t.year, t.month, DaysInMonth(t.year, t.month));
}

std::string TimestampToDateText(std::string_view timestamp, int clock) {
    if (timestamp.size() == 10) {
        // Read like a whole number: optional sign, then the leading digits.
        std::string_view s = timestamp;
        bool negative = false;
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            negative = s[0] == '-';
            s.remove_prefix(1);
        }
        long long seconds = 0;
        for (std::size_t i = 0; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
            seconds = seconds * 10 + (s[i] - '0');
        if (negative) seconds = -seconds;
        long long days = seconds / 86400;
        long long rest = seconds % 86400;
        if (rest < 0) {
            rest += 86400;
            --days;
        }
        const double value = MakeDateTime(1970, 1, 1 + static_cast<int>(days), 8, 0, static_cast<int>(rest));
        const bool use24 = clock == kClock24Hour || (clock != kClock12Hour && GetLocaleClockSetting() == 1);
        return FormatVariantTime(value, "yyyy-MM-dd ", use24 ? "HH:mm:ss" : "hh:mm:ss");
    }

    // Milliseconds since the Unix epoch, shown in the machine's zone.
    std::string_view s = TrimSpaces(timestamp);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const std::size_t digits = DigitRun(s);
    if (digits == 0 || digits > 16) return "";
    long long ms = 0;
    for (std::size_t i = 0; i < digits; ++i) ms = ms * 10 + (s[i] - '0');
    s.remove_prefix(digits);
    if (Eat(s, ".")) s.remove_prefix(DigitRun(s));  // a fraction of a millisecond is cut off
    if (!s.empty()) return "";
    if (negative) ms = -ms;
    long long seconds = ms / 1000;
    if (ms % 1000 < 0) --seconds;
    const std::time_t secs = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &secs) != 0) return "";
#else
    if (!localtime_r(&secs, &local)) return "";
#endif
    const double value = MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec);
    return FormatVariantTime(value, "yyyy-MM-dd ", "HH:mm:ss");
}

std::string DateTimeToTimestamp(double dateTime, bool tenDigits, bool padToTen) {
    long long seconds;
    if (!SecondsSinceEpochUtc8(dateTime, seconds)) return "";
    std::string digits = std::to_string(seconds);
    if (padToTen) digits = PadLeftWithZeros(digits, 10);
    if (tenDigits) return digits.substr(0, 10);
    return digits + "000";
}

std::string PadLeftWithZeros(std::string_view text, int width) {
    std::string out;
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) out.assign(width - text.size(), '0');
    out += text;
    return out;
}

std::string GetWeekdayName(double dateTime) {
    static const char* const kNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                          "星期四", "星期五", "星期六"};
    CivilDateTime t;
    if (!ToCivil(dateTime, t)) return "";
    // Day 0 (1899-12-30) was a Saturday.
    const long long day = static_cast<long long>(MakeDateTime(t.year, t.month, t.day));
    const long long sundayBased = ((day + 6) % 7 + 7) % 7;
    return kNames[sundayBased];
}

double LatestDateOfMonthDay(std::string_view monthDay, double today) {
    CivilDateTime now;
    if (!SplitDateTime(today, now)) return 0;
    // Exactly "MM-dd" (or "M-d"): month and day digits around one "-".
    const auto dash = monthDay.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 2 || monthDay.size() - dash - 1 < 1 ||
        monthDay.size() - dash - 1 > 2)
        return 0;
    int month = 0, day = 0;
    for (std::size_t i = 0; i < monthDay.size(); ++i) {
        if (i == dash) continue;
        const char c = monthDay[i];
        if (c < '0' || c > '9') return 0;
        (i < dash ? month : day) = (i < dash ? month : day) * 10 + (c - '0');
    }
    const double todayDate = MakeDateTime(now.year, now.month, now.day);
    for (int year = now.year; year >= now.year - 8; --year) {
        if (!IsValidDate(year, month, day)) continue;
        const double date = MakeDateTime(year, month, day);
        if (date <= todayDate) return date;
    }
    return 0;
}

std::string MonthDayWeekdayName(std::string_view monthDay, double today) {
    const double date = LatestDateOfMonthDay(monthDay, today);
    return date > 0 ? GetWeekdayName(date) : std::string();
}
