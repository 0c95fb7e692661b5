#include "harvane/boards/daily_review_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_board_lists.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/state/globals.h"

class ThemeComboBox : public KitComboBox {
    Q_OBJECT
  public:
    using KitComboBox::KitComboBox;
    void showPopup() override {
        emit DropDownOpened();
        KitComboBox::showPopup();
    }
  signals:
    void DropDownOpened();
};

namespace {

struct ColumnLayout {
    const char* title;
    int width;
};

// 超级列表框_涨停: fifteen columns; 首次, 最后 and 解读 are hidden.
constexpr ColumnLayout kLimitUpColumns[kLimitUpColumnCount] = {
    {"编号", 40},     {"股票代码", 70},  {"股票名称", 70}, {"价格", 50},     {"涨幅", 50},
    {"连板", 50},     {"涨停原因", 150}, {"首次", 0},      {"首次涨停", 70}, {"最后", 0},
    {"最后涨停", 70}, {"封单额", 70},    {"成交额", 70},   {"流通市值", 80}, {"解读", 0},
};

constexpr ColumnLayout kThemeColumns[kThemeListColumnCount] = {
    {"编号", 60}, {"股票", 90}, {"连板", 50}, {"涨停原因", 150}, {"涨停时间", 80}, {"代码", 0},
};

// Column 0 of the theme limit-up list holds the tag in slot 2 (slot 1 is a colour block).
constexpr int kTagColorSlot = 1;
constexpr int kTagTextSlot = 2;

SuperList* MakeList(QWidget* parent, const char* name, const ColumnLayout* columns, int count) {
    auto* list = Named(new SuperList(parent), name);
    for (int c = 0; c < count; ++c) list->InsertColumn(columns[c].title, columns[c].width);
    return list;
}

LoadGeneration themeListFills;

}  // namespace

void WriteListRows(SuperList* list, const std::vector<ListRow>& rows, int tagColumn) {
    list->LockDrawing();
    for (const ListRow& row : rows) {
        std::vector<std::string> texts;
        texts.reserve(row.cells.size());
        for (const ListCell& cell : row.cells) texts.push_back(cell.text);
        int r = list->AddRow(texts);
        list->SetRowHeight(r, row.height);
        for (int c = 0; c < row.ColumnCount(); ++c)
            if (row.Colour(c) != kCellDefault) list->SetTextColor(r, c, row.Colour(c));
        if (tagColumn >= 0 && !row.tag.empty())
            list->SetCellSlotText(r, tagColumn, kTagTextSlot, row.tag, row.tagColour);
    }
    list->UnlockDrawing();
}

DailyReviewPage::DailyReviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DailyReviewPage"));

    // Source, filter and theme picker.
    dayButton_ = Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮_涨停时间");
    dayButton_->SetCaption(currentTradingDate.Get());
    xuanGuBaoRadio_ = Named(new KitRadio("选股宝", this), "单选框_选股宝");
    kaiPanLaRadio_ = Named(new KitRadio("开盘啦", this), "单选框_开盘啦");
    tongHuaShunRadio_ = Named(new KitRadio("同花顺", this), "单选框_同花顺");
    auto* sources = new QButtonGroup(this);
    for (KitRadio* r : {xuanGuBaoRadio_, kaiPanLaRadio_, tongHuaShunRadio_}) sources->addButton(r);
    kaiPanLaRadio_->SetChecked(true);
    filterStBox_ = Named(new KitCheckBox("过滤ST", this), "选择框_过滤ST");
    themeCombo_ = Named(new ThemeComboBox(this), "组合框_题材");
    themeCombo_->setMinimumWidth(140);
    themeCombo_->AddItem(kAllThemes);

    auto* top = new QHBoxLayout;
    top->addWidget(dayButton_);
    top->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{xuanGuBaoRadio_, kaiPanLaRadio_, tongHuaShunRadio_,
                                                      filterStBox_, themeCombo_})
        top->addWidget(w);
    top->addStretch(1);

    // Board lists over the limit-up list.
    boardBar_ = Named(new KitToolBar(this), "工具条_板块叠加");
    for (int b = 0; b < kBoardOverlayButtonCount; ++b)
        boardBar_->AddButton(BoardOverlayButtonAt(b).caption, BoardOverlayButtonAt(b).width);
    // "涨停" shows pressed when the page opens; the click handler moves the pressed state itself.
    boardBar_->SetPressOnClick(false);
    boardBar_->SetPressed(kButtonLimitUp);

    limitUpList_ = MakeList(this, "超级列表框_涨停", kLimitUpColumns, kLimitUpColumnCount);
    limitUpList_->SetRowHeight(25);

    // Themes and the reason of the clicked stock.
    themeList_ = Named(new SuperList(this), "超级列表框_涨停原因");
    themeList_->InsertColumn("涨停原因", 120);
    themeList_->InsertColumn("涨停数量", 60);
    themeList_->SetRowHeight(30);
    reasonEdit_ = Named(new QPlainTextEdit(this), "编辑框_涨停原因");
    reasonEdit_->setReadOnly(true);

    // Marks panel: writes the list into TongDaXin's mark file and clears old marks.
    auto* marks = Named(new KitGroupBox("通达信标记", this), "分组框_标记");
    auto* boardHeight = Named(new KitCheckBox("连板高度", marks), "选择框_连板高度");
    auto* addMark = Named(new KitRadio("叠加标记", marks), "单选框_叠加标记");
    auto* replaceMark = Named(new KitRadio("覆盖标记", marks), "单选框_覆盖标记");
    auto* markModes = new QButtonGroup(marks);
    markModes->addButton(addMark);
    markModes->addButton(replaceMark);
    replaceMark->SetChecked(true);
    // The tip colour is the button's face colour.
    auto* colour = Named(new KitButton("颜色", marks), "多功能按钮_颜色");
    colour->SetColors(0, kCellRed);
    auto* startMark = Named(new KitButton("开始标记", marks), "按钮_开始标记");
    auto* tdxPath = Named(new KitButton("通达信路径", marks), "按钮_通达信路径");
    auto* clearAges = new QButtonGroup(marks);
    std::vector<KitRadio*> ages;
    for (auto [caption, name] :
         {std::pair{"3天", "单选框_3天"}, std::pair{"5天", "单选框_5天"}, std::pair{"10天", "单选框_10天"},
          std::pair{"今天", "单选框_今天"}, std::pair{"全部", "单选框_全部"}}) {
        auto* r = Named(new KitRadio(caption, marks), name);
        clearAges->addButton(r);
        ages.push_back(r);
    }
    ages[3]->SetChecked(true);
    auto* clearMarks = Named(new KitButton("清除标记", marks), "按钮_清除标记");
    auto* toastTemplate = Named(new KitGroupBox("", this), "分组框_弹出提示1");
    toastTemplate->hide();

    auto* markRow1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{boardHeight, addMark, replaceMark, colour})
        markRow1->addWidget(w);
    markRow1->addStretch(1);
    auto* markRow2 = new QHBoxLayout;
    markRow2->addWidget(startMark);
    markRow2->addWidget(tdxPath);
    markRow2->addStretch(1);
    auto* markRow3 = new QHBoxLayout;
    for (KitRadio* r : ages) markRow3->addWidget(r);
    markRow3->addStretch(1);
    auto* markRow4 = new QHBoxLayout;
    markRow4->addWidget(clearMarks);
    markRow4->addStretch(1);
    auto* marksLayout = new QVBoxLayout(marks);
    marksLayout->addLayout(markRow1);
    marksLayout->addLayout(markRow2);
    marksLayout->addLayout(markRow3);
    marksLayout->addLayout(markRow4);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(boardBar_);
    left->addWidget(limitUpList_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(themeList_, 3);
    right->addWidget(reasonEdit_, 2);
    right->addWidget(marks);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 3);
    whole->addLayout(right, 1);

    // Handlers. Radios act on a click only (a tick set by the program starts nothing).
    connect(xuanGuBaoRadio_, &QAbstractButton::clicked, this, [this] { SelectXuanGuBaoSource(); });
    connect(kaiPanLaRadio_, &QAbstractButton::clicked, this, [this] { SelectKaiPanLaSource(); });
    connect(tongHuaShunRadio_, &QAbstractButton::clicked, this, [this] { SelectTongHuaShunSource(); });
    connect(themeCombo_, &ThemeComboBox::DropDownOpened, this, [this] { MarkThemeComboOpened(); });
    connect(themeCombo_, &QComboBox::currentIndexChanged, this, [this] { ReloadLimitUpListForTheme(); });
    connect(boardBar_, &KitToolBar::ButtonClicked, this, [this](int b) { LoadKaiPanLaBoardLists(b); });
    // The marks panel's buttons run the TongDaXin mark commands; the shell connects them.
}

DailyReviewPage::~DailyReviewPage() = default;

void DailyReviewPage::FollowMoodChartDay(const std::string& day) {
    if (!listLoaded_) dayButton_->SetCaption(day);
}

void DailyReviewPage::ShowListDay(const std::string& day) {
    listLoaded_ = true;
    dayButton_->SetCaption(day);
}

int DailyReviewPage::PendingLoads() const {
    return pending_->load();
}

void DailyReviewPage::LoadLimitUpListThread(const std::string& theme) {
    const auto rowsToken = listLoads_.Begin();
    const auto restToken = limitUpLoads_.Begin();
    themeComboOpened = 0;
    EmptyLimitUpList();
    themeList_->DeleteAllRows();
    SetEmptyViewNote(themeList_, "");

    const int source = limitUpSource.load();
    const bool filterSt = filterStBox_->Checked();
    // The live lists are of the latest trading date, which a step back of the mood chart's end does not
    // move: the list names that day and asks its themes for it. The worker checks first whether a newer
    // day has begun; the rows name the day it found.
    ShowListDay(LatestTradingDate());
    LoadGeneration rows = listLoads_;
    LoadGeneration rest = limitUpLoads_;
    auto pending = pending_;
    ++*pending;
    QPointer<DailyReviewPage> self(this);
    ThreadHandle started = StartThread([=](int) {
        const std::string date = CheckedLatestTradingDate();
        auto result = std::make_shared<LimitUpListResult>(LoadLimitUpList(source, theme, filterSt, date));
        RunOnWindowThread([=] {
            --*pending;
            if (!self) return;
            self->ApplyLimitUpResult(*result, theme, date, rows.IsCurrent(rowsToken),
                                     rest.IsCurrent(restToken));
        });
    });
    if (started == 0) --*pending;
}

void DailyReviewPage::EmptyLimitUpList() {
    limitUpList_->DeleteAllRows();
    SetEmptyViewNote(limitUpList_, "");  // no note of the list before stays
    // Nor the reason of a stock clicked in it: the box never speaks of a row the list no longer shows.
    reasonEdit_->clear();
}

void DailyReviewPage::ApplyLimitUpResult(const LimitUpListResult& result, const std::string& theme,
                                         const std::string& day, bool rowsCurrent, bool restCurrent) {
    if (rowsCurrent) {
        ShowListDay(day);
        WriteListRows(limitUpList_, result.rows);
        // An empty list is no quiet success: it says whether the answer failed or held no stock.
        if (result.notesOutcome && result.rows.empty())
            NoteLoadOutcome(limitUpList_, result.answerFailed, day);
    }
    if (!restCurrent) return;
    WriteListRows(themeList_, result.themeRows);
    // So does the theme list beside it, from its own answer.
    if (result.themesNoteOutcome && result.themeRows.empty())
        NoteLoadOutcome(themeList_, result.themesAnswerFailed, day);
    if (result.replaceThemeItems) SetThemeItems(result.themeItems, theme);
    if (rowsCurrent) emit LimitUpListShown();
    if (result.showNotUpdatedMessage) ShowMessageBox(kKaiPanLaNotUpdated, this);
}

void DailyReviewPage::SetThemeItems(const std::vector<std::string>& items, const std::string& keep) {
    settingThemeItems_ = true;
    themeCombo_->SetItems(items);
    // The picker keeps showing the theme that was loaded when it is still offered.
    int index = keep.empty() ? -1 : themeCombo_->Find(keep);
    themeCombo_->SetCurrentIndex(index >= 0 ? index : (items.empty() ? -1 : 0));
    settingThemeItems_ = false;
}

void DailyReviewPage::SelectSource(int source) {
    // Called by its radio's click, or by the program: either way the radio shows the source.
    KitRadio* radio = source == kSourceXuanGuBao  ? xuanGuBaoRadio_
                      : source == kSourceKaiPanLa ? kaiPanLaRadio_
                                                  : tongHuaShunRadio_;
    if (!radio->Checked()) radio->SetChecked(true);
    themeComboOpened = 0;
    limitUpSource = source;
    LoadLimitUpListThread("");
    settingThemeItems_ = true;
    int index = themeCombo_->Find(kAllThemes);
    if (index < 0) index = themeCombo_->AddItem(kAllThemes);
    themeCombo_->SetCurrentIndex(index);
    settingThemeItems_ = false;
}

void DailyReviewPage::SelectXuanGuBaoSource() {
    SelectSource(kSourceXuanGuBao);
}
void DailyReviewPage::SelectKaiPanLaSource() {
    SelectSource(kSourceKaiPanLa);
}
void DailyReviewPage::SelectTongHuaShunSource() {
    SelectSource(kSourceTongHuaShun);
}

void DailyReviewPage::MarkThemeComboOpened() {
    themeComboOpened = 1;
}

void DailyReviewPage::ReloadLimitUpListForTheme() {
    if (settingThemeItems_ || themeComboOpened.load() != 1) return;
    LoadLimitUpListThread(themeCombo_->CurrentText());
}

void DailyReviewPage::LoadKaiPanLaBoardLists(int button) {
    if (button < 0 || button >= kBoardOverlayButtonCount) return;
    boardBar_->SetPressed(button);
    boardOverlayButton = button;

    // Every click empties the list and supersedes whatever was loading into it.
    const auto token = listLoads_.Begin();
    EmptyLimitUpList();
    if (!kaiPanLaRadio_->Checked()) return;
    if (button == kButtonLimitUp) {
        SelectKaiPanLaSource();
        return;
    }
    if (!IsBoardListButton(button)) return;

    LoadGeneration rows = listLoads_;
    auto pending = pending_;
    ++*pending;
    QPointer<DailyReviewPage> self(this);
    ShowListDay(LatestTradingDate());  // the board lists are live: of the latest trading date
    ThreadHandle started = StartThread([=](int) {
        // A day begun since the program learned its trading days names the rows.
        const std::string day = CheckedLatestTradingDate();
        auto failed = std::make_shared<bool>(false);
        auto result = std::make_shared<std::vector<ListRow>>(LoadBoardList(button, failed.get()));
        RunOnWindowThread([=] {
            --*pending;
            if (!self || !rows.IsCurrent(token)) return;
            self->ShowListDay(day);
            WriteListRows(self->limitUpList_, *result);
            // A list left without rows says whether its answer failed or held no stock.
            if (result->empty()) NoteLoadOutcome(self->limitUpList_, *failed, day);
            emit self->BoardListShown(button);
        });
    });
    if (started == 0) --*pending;
}

SuperList* CreateThemeLimitUpList(QWidget* parent) {
    SuperList* list = MakeList(parent, "超级列表框_Harvane_涨停列表", kThemeColumns, kThemeListColumnCount);
    list->SetRowHeight(kThemeListRowHeight);
    list->DefineCellSlot(0, kTagColorSlot, SuperList::SlotKind::ColorBlock, QRect(2, 20, 60, 15));
    QFont tagFont(QStringLiteral("微软雅黑"));
    tagFont.setPixelSize(12);
    list->DefineCellSlot(0, kTagTextSlot, SuperList::SlotKind::Text, QRect(2, 20, 60, 18), tagFont);
    themeLimitUpListObject.Bind(list);
    return list;
}

void FillThemeLimitUpList(const std::vector<std::string>& records, int tab) {
    auto rows = std::make_shared<std::vector<ListRow>>(BuildThemeLimitUpRows(records, tab));
    const auto token = themeListFills.Begin();
    auto write = [rows] {
        auto* list = themeLimitUpListObject.As<SuperList>();
        if (!list) return;
        list->DeleteAllRows();
        WriteListRows(list, *rows, 0);
    };
    // On the window thread the list is written at once (the fills still on their way are dropped).
    if (IsWindowThread())
        write();
    else
        themeListFills.Post(qApp, token, std::move(write));
}

#include "daily_review_page.moc"
