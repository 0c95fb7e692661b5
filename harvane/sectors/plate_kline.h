#pragma once
// The plate's daily chart of the sector window as plain data: the last 40 trading days of the current
// plate (KaiPanLa ZhiShuKLine), with today's candle from its own answer while the history does not
// hold the trading day yet. Slots run 0 (oldest) to 39 (newest). Prices and averages are truncated to
// whole numbers, volumes divided by 100000 first (the chart's volume unit).
#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kKLineSlots = 40;

std::string KLineHistoryUrl(std::string_view plateCode);
std::string KLineTodayUrl(std::string_view plateCode);

struct KLineCandle {
    double open = 0, high = 0, low = 0, close = 0;
};

struct PlateKLineModel {
    // A slot whose row the answer lists without its four prices or its volume holds a candle of NaN
    // (no candle), no bar, no average point and an empty tip line; an average whose days include a
    // listed day without that figure (its close, its volume), or a day before the history's first, is
    // NaN too: an average has a point only where the history holds its whole period.
    std::array<KLineCandle, kKLineSlots> candles{};
    std::array<double, kKLineSlots> risingVolume{}, fallingVolume{};
    // Lines 0, 1, 2: the 5-, 10- and 20-day averages of the close and of the volume.
    std::array<std::array<double, kKLineSlots>, 3> priceAverages{}, volumeAverages{};
    std::array<std::string, kKLineSlots> labels{};  // "MM-dd" of each slot
    // The first slot a day of the answers fills. A history shorter than the slots leaves the slots
    // before it without a day: their prices and volumes read 0 here, and the chart draws nothing there.
    int firstDaySlot = 0;
    // The axes come from the history rows read; an axis that none of them starts (none has its
    // prices, or none a volume) starts from today's candle when it is drawn separately.
    double priceMin = 0, priceMax = 0, volumeMax = 0;
    // One day line per history row read, oldest first, each CRLF-ended; today's line last without CRLF
    // when today was drawn from its own answer.
    std::string tipLines;
    std::string newestHistoryDay;  // `x` of the newest history row
    bool todaySeparate = false;
    std::string today;  // "yyyy-MM-dd" of today's candle when drawn separately ("" when it names no date)
    bool failed =
        false;  // the history did not come (a failed request, not JSON, no list `x`): nothing to draw
};

// The day line of the tip:
// "yyyy-MM-dd\星期五|开盘价:..|收盘价:..|最高价:..|最低价:..|成交量:..|涨幅:..%|成交额:..". Without a
// previous close (0: missing from the answers) the line has no 涨幅 part.
std::string KLineDayLine(std::string_view day, double open, double close, double high, double low,
                         const std::string& volume, double previousClose, const std::string& amount);
// Whether the history's newest day is the trading date.
bool KLineHistoryHoldsToday(std::string_view newestHistoryDay, std::string_view tradingDate);
// The model of a history answer and, when the history lacks the trading date, today's answer
// (todayAnswer is only read then). A history answer that is not JSON or holds no list of days `x` (an
// object there too) gives a failed model: no candles, no lines, no tip lines. Today's answer without
// that list gives no candle for today.
PlateKLineModel BuildPlateKLine(std::string_view historyAnswer, std::string_view todayAnswer,
                                std::string_view tradingDate);
// The day line of a slot (empty when there is none).
std::string KLineTipLineOfSlot(std::string_view tipLines, int slot, bool todaySeparate);
// The day ("yyyy-MM-dd") of a day line: the text before its "\".
std::string KLineDayOfLine(std::string_view line);

// Fetches the history (and today's candle when needed) and builds the model. Worker thread.
PlateKLineModel LoadPlateKLine(std::string_view plateCode, std::string_view tradingDate);
