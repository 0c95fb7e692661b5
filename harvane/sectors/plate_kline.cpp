#include "harvane/sectors/plate_kline.h"

#include <cmath>
#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

constexpr double kMargin = 1e-7;

struct Row {
    std::string day, volumeText, amountText;
    double open = 0, close = 0, high = 0, low = 0, volume = 0;  // volume in chart units
    bool hasLow = false;
    bool listed = false;     // a row of the answer (not one before its first)
    bool hasPrices = false;  // its four prices are in the answer
    bool hasVolume = false;  // its volume is in the answer
    bool Whole() const { return hasPrices && hasVolume; }
};

Row ReadRow(const JsonReader& r, int index) {
    Row row;
    if (index < 0) return row;  // a row before the first reads as missing: all 0
    const auto at = [&](const char* key) { return JsonPath().Key(key).Index(size_t(index)); };
    const auto y = [&](int k) { return r.FindNumber(JsonPath(at("y")).Index(size_t(k))); };
    const std::optional<double> open = y(0), close = y(1), high = y(2), low = y(3);
    row.open = open.value_or(0);
    row.close = close.value_or(0);
    row.high = high.value_or(0);
    row.low = low.value_or(0);
    row.hasLow = !r.GetText(JsonPath(at("y")).Index(3)).empty();
    row.day = r.GetText(at("x"));
    row.volumeText = r.GetText(at("vol"));
    row.amountText = r.GetText(at("bal"));
    row.volume = std::trunc(TextToNumber(row.volumeText) / 100000.0);
    row.listed = true;
    row.hasVolume = HoldsNumber(row.volumeText);
    row.hasPrices = open && close && high && low;
    return row;
}

std::string DayText(std::string_view day) {
    const std::string d = ReformatDateText(day, 1);
    return d.empty() ? std::string(day) : d;
}

}  // namespace

std::string KLineHistoryUrl(std::string_view plateCode) {
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       "a=GetPlateKLineDay&st=630&c=ZhiShuKLine&StockID=" + std::string(plateCode) + "&");
}

std::string KLineTodayUrl(std::string_view plateCode) {
    return KaiPanLaUrl(KaiPanLaHost::kLive,
                       "a=GetKLineToday&c=ZhiShuKLine&StockID=" + std::string(plateCode) + "&");
}

std::string KLineDayLine(std::string_view day, double open, double close, double high, double low,
                         const std::string& volume, double previousClose, const std::string& amount) {
    const std::string d = DayText(day);
    double value = 0;
    const std::string weekday = ReadDateText(d, value) ? GetWeekdayName(value) : std::string();
    // Without the previous close there is no change to tell: no 涨幅 line rather than a bare "%".
    const std::string change = previousClose == 0
                                   ? std::string()
                                   : "|涨幅:" + RoundedText((close / previousClose - 1) * 100, 2) + "%";
    return d + "\\" + weekday + "|开盘价:" + RoundedText(open, 2) + "|收盘价:" + RoundedText(close, 2) +
           "|最高价:" + RoundedText(high, 2) + "|最低价:" + RoundedText(low, 2) +
           "|成交量:" + WanOrYiAmountText(volume) + change + "|成交额:" + WanOrYiAmountText(amount);
}

bool KLineHistoryHoldsToday(std::string_view newestHistoryDay, std::string_view tradingDate) {
    return !tradingDate.empty() && ReformatDateText(newestHistoryDay, 1) == tradingDate;
}

PlateKLineModel BuildPlateKLine(std::string_view historyAnswer, std::string_view todayAnswer,
                                std::string_view tradingDate) {
    PlateKLineModel m;
    const double nan = std::nan("");
    for (auto& line : m.priceAverages) line.fill(nan);
    for (auto& line : m.volumeAverages) line.fill(nan);
    const KLineCandle noCandle{nan, nan, nan, nan};
    JsonReader history;
    // An answer without its list of days (an object there too) is no history, not one without days.
    if (!ReadListAnswer(history, historyAnswer, "x")) {
        m.failed = true;
        return m;
    }
    const int n = history.GetCount(JsonPath().Key("x"));
    m.newestHistoryDay = history.GetText(JsonPath().Key("x").Index(size_t(std::max(0, n - 1))));
    if (n == 0) m.newestHistoryDay.clear();
    const bool holdsToday = KLineHistoryHoldsToday(m.newestHistoryDay, tradingDate);
    m.todaySeparate = !holdsToday;
    m.firstDaySlot = std::max(0, (holdsToday ? kKLineSlots : kKLineSlots - 1) - n);

    // Sums of the closes and volumes of the row at `r` and the rows before it. An average has a point
    // only where the history holds its whole period: a row before the history's first, or a listed row
    // without that figure, makes it none (NaN), so no point is drawn from a missing close or volume.
    const auto averages = [&](int r, const Row& own, std::array<double, 3>& closes,
                              std::array<double, 3>& volumes) {
        const int periods[] = {5, 10, 20};
        for (int p = 0; p < 3; ++p) {
            double closeSum = own.close, volumeSum = own.volume;
            bool closesWhole = true, volumesWhole = true;
            for (int k = 1; k < periods[p]; ++k) {
                const Row earlier = ReadRow(history, r - k);
                closeSum += earlier.close;
                volumeSum += earlier.volume;
                if (p > 0) volumeSum = std::trunc(volumeSum);
                closesWhole = closesWhole && earlier.hasPrices;
                volumesWhole = volumesWhole && earlier.hasVolume;
            }
            closes[p] = closesWhole ? closeSum / periods[p] : nan;
            volumes[p] = volumesWhole ? volumeSum / periods[p] : nan;
        }
    };
    // The day under a slot: "MM-DD".
    const auto label = [&](int slot, const Row& row) {
        const std::string d = DayText(row.day);
        m.labels[slot] = d.size() > 5 ? d.substr(5) : d;
    };
    const auto place = [&](int slot, const Row& row, const std::array<double, 3>& closes,
                           const std::array<double, 3>& volumes) {
        m.candles[slot] = {std::trunc(row.open), std::trunc(row.high), std::trunc(row.low),
                           std::trunc(row.close)};
        const bool rising = row.close - row.open > kMargin;
        m.risingVolume[slot] = rising ? row.volume : 0;
        m.fallingVolume[slot] = rising ? 0 : row.volume;
        for (int p = 0; p < 3; ++p) {
            m.priceAverages[p][slot] = std::trunc(closes[p]);
            m.volumeAverages[p][slot] = std::trunc(volumes[p]);
        }
        label(slot, row);
    };
    // A row the answer lists without its prices or its volume: no candle, no bar, no average point and
    // no tip line, only its day under the slot. The rows after it have no average over it.
    const auto leaveOut = [&](int slot, const Row& row) {
        m.candles[slot] = noCandle;
        label(slot, row);
    };

    double largestVolume = 0;
    bool axisStarted = false;  // the newest listed row with its figures starts the price axis
    // The price axis takes in a row (the first one taken starts it); the volume axis its volume.
    const auto widenPriceAxis = [&](const Row& row, const std::array<double, 3>& closes) {
        if (!axisStarted) {
            m.priceMax = std::trunc(row.high) + 30;
            m.priceMin = std::trunc(row.low) - 30;
            axisStarted = true;
        }
        if (row.high - m.priceMax > kMargin) m.priceMax = std::trunc(row.high) + 10;
        if (row.hasLow) {  // (an average that is none lowers nothing)
            if (closes[2] + 100 - row.low > kMargin && closes[2] < m.priceMin)
                m.priceMin = std::trunc(closes[2]) - 10;
            if (row.low < m.priceMin) m.priceMin = std::trunc(row.low) - 10;
        }
    };
    const auto widenVolumeAxis = [&](const Row& row) {
        if (row.volume > largestVolume) {
            largestVolume = row.volume;
            m.volumeMax = std::trunc(row.volume) + 10;
        }
    };

    std::string todayLine;
    Row todayRow;  // listed only when today was drawn separately with its figures
    std::array<double, 3> todayCloses{};
    if (m.todaySeparate) {
        // Today's answer without its list of days (failed, or of another shape) brings no candle.
        JsonReader today;
        const bool todayCame = ReadListAnswer(today, todayAnswer, "x");
        Row row = todayCame ? ReadRow(today, 0) : Row{};
        // Today's sums take the newest history rows as the rows before it.
        std::array<double, 3> volumes{};
        averages(n, row, todayCloses, volumes);
        m.today = ReformatDateText(row.day, 1);
        if (row.Whole()) {
            place(kKLineSlots - 1, row, todayCloses, volumes);
            todayLine = KLineDayLine(row.day, row.open, row.close, row.high, row.low, row.volumeText,
                                     ReadRow(history, n - 1).close, row.amountText);
            todayRow = row;
        } else {
            leaveOut(kKLineSlots - 1, row);
        }
    }

    for (int j = 1; j <= kKLineSlots; ++j) {
        const int r = n - j;
        const Row row = ReadRow(history, r);
        const Row previous = ReadRow(history, r - 1);
        const int slot = holdsToday ? kKLineSlots - j : kKLineSlots - 1 - j;
        // A listed row without its figures takes no part in the axes and gives no tip (its line stays
        // empty, so that every later slot keeps its line). Rows before the first are not listed.
        if (row.listed && !row.Whole()) {
            if (slot >= 0) leaveOut(slot, row);
            m.tipLines = "\r\n" + m.tipLines;
            continue;
        }
        std::array<double, 3> closes{}, volumes{};
        averages(r, row, closes, volumes);
        // A row before the first has no figures to start the price axis with (once started, its zeros
        // move no axis).
        if (row.listed || axisStarted) widenPriceAxis(row, closes);
        widenVolumeAxis(row);
        if (slot >= 0) place(slot, row, closes, volumes);
        m.tipLines = KLineDayLine(row.day, row.open, row.close, row.high, row.low, row.volumeText,
                                  previous.close, row.amountText) +
                     "\r\n" + m.tipLines;
    }
    // The axes come from the history rows. Only an axis that no history row started (none read has
    // its prices, or none a volume) is started by today's candle, which is then drawn inside it.
    if (todayRow.listed) {
        if (!axisStarted) widenPriceAxis(todayRow, todayCloses);
        if (largestVolume == 0) widenVolumeAxis(todayRow);
    }
    if (m.todaySeparate) m.tipLines += todayLine;
    return m;
}

std::string KLineTipLineOfSlot(std::string_view tipLines, int slot, bool todaySeparate) {
    const std::vector<std::string> lines = SplitText(tipLines, "\r\n");
    const int index = slot + (todaySeparate ? 1 : 0);
    return index >= 0 && index < int(lines.size()) ? lines[size_t(index)] : std::string();
}

std::string KLineDayOfLine(std::string_view line) {
    const std::size_t slash = line.find('\\');
    return ReformatDateText(line.substr(0, slash), 1);
}

PlateKLineModel LoadPlateKLine(std::string_view plateCode, std::string_view tradingDate) {
    const std::string history =
        KaiPanLaGet(KaiPanLaHost::kHistory,
                    "a=GetPlateKLineDay&st=630&c=ZhiShuKLine&StockID=" + std::string(plateCode) + "&");
    JsonReader reader;
    reader.ParseJsonText(history);
    const int n = reader.GetCount(JsonPath().Key("x"));
    const std::string newest =
        n > 0 ? reader.GetText(JsonPath().Key("x").Index(size_t(n - 1))) : std::string();
    std::string today;
    if (!KLineHistoryHoldsToday(newest, tradingDate))
        today = KaiPanLaGet(KaiPanLaHost::kLive,
                            "a=GetKLineToday&c=ZhiShuKLine&StockID=" + std::string(plateCode) + "&");
    return BuildPlateKLine(history, today, tradingDate);
}
