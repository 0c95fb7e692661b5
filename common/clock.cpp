#include "common/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

constexpr long long kMsPerDay = 86'400'000;
// Days from 1970-01-01 to 1899-12-30 is -25569; the civil-day helpers count from 1970.
constexpr long long kOleEpochCivilDay = -25569;
constexpr double kMinValue = -657434.0;  // 0100-01-01
constexpr double kMaxValue = 2958466.0;  // 10000-01-01 (exclusive)

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Never destroyed: workers may read the clock while the process ends.
struct TestClock {
    std::mutex mutex;
    bool set = false;
    double value = 0;
};
TestClock& testClock() {
    static TestClock* clock = new TestClock;
    return *clock;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

double MakeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Carry months into years, then everything else linearly through milliseconds.
    long long y = year + FloorDiv(month - 1, 12);
    const unsigned m = static_cast<unsigned>(month - 1 - FloorDiv(month - 1, 12) * 12 + 1);
    long long civil = DaysFromCivil(y, m, 1) + (day - 1) - kOleEpochCivilDay;
    long long ms = ((static_cast<long long>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    civil += FloorDiv(ms, kMsPerDay);
    ms -= FloorDiv(ms, kMsPerDay) * kMsPerDay;
    const double fraction = static_cast<double>(ms) / kMsPerDay;
    return civil >= 0 ? static_cast<double>(civil) + fraction : static_cast<double>(civil) - fraction;
}

double MakeDateTime(const CivilDateTime& p) {
    return MakeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
}

bool SplitDateTime(double value, CivilDateTime& out) {
    if (!std::isfinite(value) || value < kMinValue || value >= kMaxValue) return false;
    long long civil = static_cast<long long>(std::trunc(value));
    long long ms = std::llround(std::fabs(value - static_cast<double>(civil)) * kMsPerDay);
    if (ms >= kMsPerDay) {  // rounding reached the next midnight
        ms -= kMsPerDay;
        ++civil;
    }
    CivilDateTime r;
    CivilFromDays(civil + kOleEpochCivilDay, r.year, r.month, r.day);
    if (r.year > 9999) return false;
    r.millisecond = static_cast<int>(ms % 1000);
    r.second = static_cast<int>(ms / 1000 % 60);
    r.minute = static_cast<int>(ms / 60000 % 60);
    r.hour = static_cast<int>(ms / 3600000);
    out = r;
    return true;
}

double Now() {
    {
        TestClock& tc = testClock();
        std::lock_guard lock(tc.mutex);
        if (tc.set) return tc.value;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &secs);
#else
    localtime_r(&secs, &local);
#endif
    return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, ms < 0 ? 0 : ms);
}

double Today() {
    CivilDateTime parts;
    if (!SplitDateTime(Now(), parts)) return 0;
    return MakeDateTime(parts.year, parts.month, parts.day);
}

void SetTestClock(double value) {
    TestClock& tc = testClock();
    std::lock_guard lock(tc.mutex);
    tc.set = true;
    tc.value = value;
}

void ClearTestClock() {
    TestClock& tc = testClock();
    std::lock_guard lock(tc.mutex);
    tc.set = false;
}
