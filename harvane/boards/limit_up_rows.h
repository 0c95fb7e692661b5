#pragma once
// The day's limit-up list of the daily-review page, from one of three providers.
//
// A load fetches the chosen provider's limit-up pool and turns it into the rows of `超级列表框_涨停`,
// the theme rows of `超级列表框_涨停原因` and the items of the theme picker `组合框_题材`. Everything
// here is plain code that runs on a worker; the page writes the result into its controls on the
// window thread.
#include <string>
#include <vector>

#include "common/list_rows.h"

// Values of `limitUpSource`.
inline constexpr int kSourceXuanGuBao = 1;
inline constexpr int kSourceKaiPanLa = 2;
inline constexpr int kSourceTongHuaShun = 3;

// The first item of the theme picker: all stocks.
inline constexpr const char* kAllThemes = "标记全部";
// Shown when the KaiPanLa answer holds no plate.
inline constexpr const char* kKaiPanLaNotUpdated = "开盘啦复盘涨停数据还没有更新请稍后再试试";

// Columns of `超级列表框_涨停`.
enum LimitUpColumn : int {
    kColNumber = 0,       // 编号
    kColCode = 1,         // 股票代码
    kColName = 2,         // 股票名称
    kColPrice = 3,        // 价格
    kColChange = 4,       // 涨幅
    kColBoards = 5,       // 连板
    kColReason = 6,       // 涨停原因
    kColFirstRaw = 7,     // 首次 (raw timestamp, sort key of column 8)
    kColFirstTime = 8,    // 首次涨停
    kColLastRaw = 9,      // 最后
    kColLastTime = 10,    // 最后涨停
    kColSealAmount = 11,  // 封单额
    kColTurnover = 12,    // 成交额
    kColFloatValue = 13,  // 流通市值
    kColExplain = 14,     // 解读
    kLimitUpColumnCount = 15,
};

// What one load gives the page.
struct LimitUpListResult {
    std::vector<ListRow> rows;            // 超级列表框_涨停, in order
    std::vector<ListRow> themeRows;       // 超级列表框_涨停原因
    bool replaceThemeItems = false;       // false: the picker keeps its items
    std::vector<std::string> themeItems;  // the picker's new items when replaceThemeItems
    bool showNotUpdatedMessage = false;   // KaiPanLa answered no plate
    // XuanGuBao and TongHuaShun: a list left without rows says why, the answer failed or it held no
    // stock. KaiPanLa says an answer without a plate with its message and notes only an answer that
    // did not come.
    bool notesOutcome = false;
    // The stock answer did not come: no answer, one that is not JSON, or one of another shape (an
    // object, a text or nothing where its list stands).
    bool answerFailed = false;
    // XuanGuBao with the theme empty: the theme list left without rows says why in the same way, from
    // the surge-theme answer; KaiPanLa's from its one answer, as above.
    bool themesNoteOutcome = false;
    bool themesAnswerFailed = false;  // the theme answer did not come
};

// True for the empty theme and "标记全部": the load shows all stocks.
bool IsAllThemes(const std::string& theme);

// One row as `AddLimitUpListRow` writes it: column 0 the row number, 1 the code (the symbol's part
// before its first ".", or the whole symbol), 2 the name, 5 the boards, 6 the reason (cyan), 7 the raw
// first time (default colour), 8 the time of day, 14 the explanation; 0, 1, 2, 5, 8 and 14 white.
ListRow AddLimitUpListRow(const std::string& symbol, const std::string& name, const std::string& boards,
                          const std::string& reason, const std::string& timeOfDay, int rowNumber,
                          const std::string& explanation, const std::string& rawFirstTime);

// TongHuaShun board text as the list shows it: "首板" -> "1", "3天3板" -> "3", "4天2板" -> "1",
// anything else unchanged ("5天3板").
std::string NormaliseThsBoards(const std::string& boards);

// Rows from the answers (UTF-8 JSON texts; an empty or broken answer holds no stocks).
// `theme`: empty or "标记全部" for all stocks, else only the stocks whose theme text contains it.
// `filterSt`: the tick of `选择框_过滤ST`.
LimitUpListResult BuildXuanGuBaoLimitUpList(const std::string& poolAnswer, const std::string& platesAnswer,
                                            const std::string& theme, bool filterSt);
LimitUpListResult BuildKaiPanLaLimitUpList(const std::string& answer, const std::string& theme,
                                           bool filterSt);
LimitUpListResult BuildTongHuaShunLimitUpList(const std::string& answer, const std::string& theme,
                                              bool filterSt);

// The requests (full URLs on the provider's host, redirected by MARKET_DATA_BASE_URL when it is set).
// `tradingDate` is `currentTradingDate`, "yyyy-MM-dd"; empty when the date is not known yet.
std::string LimitUpPlatesQueryUrl();
std::string ThsLimitUpPoolQueryUrl(const std::string& tradingDate);
// The rows the requests ask for (limit=500, st=50): an answer is never read further. The XuanGuBao
// surge themes name no count: they are read as ParseXuanGuBaoSurgePlates reads them.
// In every answer a row without its key (code, plate name) or its name is no row, and a key read before
// is no new row.
inline constexpr int kThsLimitUpPoolRows = 500;
inline constexpr int kKaiPanLaLimitUpPlates = 50;

// The whole load of one source on the calling (worker) thread: requests, then rows. Any other source
// gives an empty result (the lists are emptied, the picker kept). The XuanGuBao theme list and the
// TongHuaShun pool are asked for `tradingDate`; without a date they are not asked for (an answer not
// asked for is one that did not come). A stock pool or a theme list answered with a status other than
// 2xx did not come.
LimitUpListResult LoadLimitUpList(int source, const std::string& theme, bool filterSt,
                                  const std::string& tradingDate);
