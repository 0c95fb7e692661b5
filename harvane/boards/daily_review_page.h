#pragma once
// The daily-review page: the day's limit-up stocks from a chosen provider with their themes and
// reasons, KaiPanLa's board lists over the same list, and the marks panel that writes the list into
// TongDaXin's mark file.
//
// Loads run on workers and hand their rows to the window thread. A newer load supersedes an older
// one: rows, theme rows, picker items and messages of the older load are dropped, so two loads never
// mix in one list.
#include <QWidget>
#include <string>
#include <vector>

#include "common/kit/kit.h"
#include "common/list_rows.h"

class SuperList;
class KitButton;
class KitCheckBox;
class KitComboBox;
class KitGroupBox;
class KitMultiButton;
class KitRadio;
class KitToolBar;
class QPlainTextEdit;

// The theme picker `组合框_题材`: a combo box that also tells when its drop-down opens.
class ThemeComboBox;

class DailyReviewPage : public QWidget {
    Q_OBJECT
  public:
    explicit DailyReviewPage(QWidget* parent = nullptr);
    ~DailyReviewPage() override;

    // Starts a load of the limit-up list from the source in `limitUpSource` (1 XuanGuBao,
    // 2 KaiPanLa, 3 TongHuaShun; another value only empties the lists). `theme` empty or "标记全部":
    // all stocks; any other text: only that theme's stocks. A XuanGuBao or TongHuaShun list left
    // without rows says why: "数据获取失败" with the trading day, or "无数据"; so does the XuanGuBao theme
    // list of a load of all stocks, from its own answer. A KaiPanLa answer that did not come says
    // "数据获取失败" with the day over both lists (one without a plate says it with its message).
    // Window thread.
    void LoadLimitUpListThread(const std::string& theme);

    // Handlers of the source radios: `themeComboOpened` = 0, the source, a load of all stocks, and
    // the picker's text set to "标记全部" (which starts no second load).
    void SelectXuanGuBaoSource();
    void SelectKaiPanLaSource();
    void SelectTongHuaShunSource();
    // The picker's drop-down opened: `themeComboOpened` = 1.
    void MarkThemeComboOpened();
    // The picker's selection changed: only after the user opened it, load its current theme.
    void ReloadLimitUpListForTheme();

    // Click of button `button` (0-11) of `工具条_板块叠加`: moves the pressed state, empties the list
    // and, with the KaiPanLa source ticked, loads the button's board list (button 1: the KaiPanLa
    // limit-up list). A board list left without rows says why, as the limit-up lists do.
    void LoadKaiPanLaBoardLists(int button);

    // A mood-chart load's newest day. 多功能按钮_涨停时间 names the day of the list's rows: it takes the
    // chart's day only while the list has had no load; after that each load of the list puts its own
    // day there (the day its failure note names) and nothing else moves it, since no load of the list
    // can bring another day.
    void FollowMoodChartDay(const std::string& day);

    // Loads started and not yet shown or superseded (tests wait for 0).
    int PendingLoads() const;

  signals:
    // A load's rows are in the list (also when it had none).
    void LimitUpListShown();
    void BoardListShown(int button);

  private:
    void ApplyLimitUpResult(const struct LimitUpListResult& result, const std::string& theme,
                            const std::string& day, bool rowsCurrent, bool restCurrent);
    // Empties 超级列表框_涨停 for a new load, with its note and the reason box beside it.
    void EmptyLimitUpList();
    // A load of 超级列表框_涨停 for `day` begins: the day button names it.
    void ShowListDay(const std::string& day);
    void SetThemeItems(const std::vector<std::string>& items, const std::string& keep);
    void SelectSource(int source);

    KitMultiButton* dayButton_ = nullptr;   // 多功能按钮_涨停时间
    SuperList* limitUpList_ = nullptr;      // 超级列表框_涨停
    SuperList* themeList_ = nullptr;        // 超级列表框_涨停原因
    ThemeComboBox* themeCombo_ = nullptr;   // 组合框_题材
    QPlainTextEdit* reasonEdit_ = nullptr;  // 编辑框_涨停原因
    KitRadio* xuanGuBaoRadio_ = nullptr;    // 单选框_选股宝
    KitRadio* kaiPanLaRadio_ = nullptr;     // 单选框_开盘啦
    KitRadio* tongHuaShunRadio_ = nullptr;  // 单选框_同花顺
    KitCheckBox* filterStBox_ = nullptr;    // 选择框_过滤ST
    KitToolBar* boardBar_ = nullptr;        // 工具条_板块叠加

    // Rows of `超级列表框_涨停` (limit-up loads and board lists share it).
    LoadGeneration listLoads_;
    // Theme rows, picker items and the message of a limit-up load.
    LoadGeneration limitUpLoads_;
    // Set while the program itself changes the picker: such changes never start a load.
    bool settingThemeItems_ = false;
    // Set by the first load of 超级列表框_涨停: from then on the day button names the day of its rows.
    bool listLoaded_ = false;
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

// Appends the rows to the list in one go, drawing suspended (window thread): texts, row heights,
// text colours other than kCellDefault, and with tagColumn >= 0 each row's tag in that column's tag
// slot (the theme limit-up list's column 0).
void WriteListRows(SuperList* list, const std::vector<ListRow>& rows, int tagColumn = -1);

// The theme limit-up list of the mining page, `超级列表框_Harvane_涨停列表`: columns 编号, 股票, 连板,
// 涨停原因, 涨停时间, 代码, rows 40 high, a tag slot in column 0. Binds `themeLimitUpListObject`.
SuperList* CreateThemeLimitUpList(QWidget* parent);

// Fills the list bound as `themeLimitUpListObject` with `ThemeStockRecord` texts in the layout of
// `tab` (the tab of `选择夹_题材切换`: 0 XuanGuBao, 1 KaiPanLa; on any other tab the list is only
// emptied). Any thread: the rows are built here and written on the window thread, all at once (at
// once when called there); a newer fill supersedes an older one still waiting.
void FillThemeLimitUpList(const std::vector<std::string>& records, int tab);
