#include "harvane/shell/settings_window.h"

#include <QTabBar>
#include <limits>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "harvane/state/settings.h"

namespace {

struct PageButton {
    const char* name;
    const char* caption;
    const char* title;
};
// The buttons of the left column, in page order.
constexpr PageButton kPageButtons[kSettingsPageCount] = {
    {"按钮_基础设置", "基础设置", "基础设置"}, {"按钮_市场情绪", "市场情绪", "市场情绪"},
    {"按钮_Harvane", "Harvane", "Harvane"},    {"按钮_每日复盘", "每日复盘", "每日复盘"},
    {"按钮_板块梳理", "板块梳理", "板块强度"}, {"按钮_板块异动", "板块异动", "板块异动"},
};

struct Place {
    int left, top, width, height;
};

// The tick boxes: each shows and writes one flag.
struct OptionBox {
    const char* name;
    const char* caption;
    SettingKey key;
    int page;
    Place place;
};
constexpr OptionBox kOptionBoxes[] = {
    {"选择框_通达信", "联动通达信", settings::kLinkTongDaXin, kBasicSettingsPage, {40, 56, 140, 24}},
    {"选择框_同花顺", "联动同花顺", settings::kLinkTongHuaShun, kBasicSettingsPage, {200, 56, 140, 24}},
    {"选择框_标注颜色",
     "重启软件记住上次修改的标注颜色",
     settings::kReviewKeepMarkColor,
     kReviewSettingsPage,
     {20, 70, 320, 24}},
    {"选择框_显示日线",
     "鼠标移动显示k线图",
     settings::kSectorShowKLine,
     kSectorSettingsPage,
     {20, 20, 200, 24}},
    {"选择框_股票行业",
     "股票列表显示申万三级行业",
     settings::kSectorIndustry,
     kSectorSettingsPage,
     {20, 56, 230, 24}},
    {"选择框_涨停数量",
     "题材强度列表显示涨停数量",
     settings::kSectorLimitUpCount,
     kSectorSettingsPage,
     {20, 92, 230, 24}},
    {"选择框_屏蔽ST股票", "屏蔽ST股票", settings::kSectorHideSt, kSectorSettingsPage, {20, 128, 200, 24}},
    {"选择框_公司资料",
     "显示公司资料",
     settings::kSectorShowProfile,
     kSectorSettingsPage,
     {20, 164, 200, 24}},
    {"选择框_位置",
     "记住上一次打开的位置",
     settings::kSectorRememberPlace,
     kSectorSettingsPage,
     {20, 200, 230, 24}},
};

// The colour buttons: the picker's choice is shown and written.
struct ColorOption {
    const char* name;
    SettingKey key;
    std::uint32_t emptyColor;  // shown while the key is empty
    int page;
    Place place;
};
constexpr ColorOption kColorOptions[] = {
    {"多功能按钮_创业板", settings::kChiNextColor, 0, kBasicSettingsPage, {150, 126, 80, 26}},
    {"多功能按钮_科创板", settings::kStarMarketColor, 0, kBasicSettingsPage, {380, 126, 80, 26}},
    {"多功能按钮_行业颜色",
     settings::kSectorIndustryColor,
     settings::kDefaultIndustryColor,
     kSectorSettingsPage,
     {260, 55, 80, 26}},
};
// The picker's preset colours: opaque red, cyan and green.
const std::vector<std::uint32_t> kPresetColors = {0xFFFF0000u, 0xFF00FFFFu, 0xFF00FF00u};

// The number buttons: a step up or down is shown and written.
struct NumberOption {
    const char* name;
    SettingKey key;
    std::string_view emptyText;
    int step;
    int upperLimit;  // 0: none
    int page;
    Place place;
};
constexpr NumberOption kNumberOptions[] = {
    {"多功能按钮_数量",
     settings::kMoodDayCount,
     settings::kDefaultMoodDayCount,
     1,
     0,
     kMoodSettingsPage,
     {140, 18, 100, 26}},
    {"多功能按钮_股票数量",
     settings::kSectorStockCount,
     settings::kDefaultSectorStockCount,
     5,
     100,
     kSectorSettingsPage,
     {160, 238, 100, 26}},
};

struct PageLabel {
    const char* name;
    const char* text;
    int page;
    Place place;
};
constexpr PageLabel kPageLabels[] = {
    {"标签EX2", "联动设置", kBasicSettingsPage, {20, 20, 200, 24}},
    {"标签EX4", "股票名字显示颜色", kBasicSettingsPage, {20, 92, 200, 24}},
    {"标签EX5", "创业板股票", kBasicSettingsPage, {40, 128, 100, 24}},
    {"标签EX6", "科创板股票", kBasicSettingsPage, {270, 128, 100, 24}},
    {"标签EX7", "默认载入天数", kMoodSettingsPage, {20, 20, 110, 24}},
    {"标签EX3", "默认涨停数据源", kReviewSettingsPage, {20, 24, 120, 24}},
    {"标签EX9", "默认载入股票数量", kSectorSettingsPage, {20, 240, 130, 24}},
};

const char* const kDataSources[] = {"选股宝", "开盘啦", "同花顺"};

template <class W>
W* Placed(W* widget, const Place& p) {
    widget->setGeometry(p.left, p.top, p.width, p.height);
    return widget;
}

void PickOptionColor(KitMultiButton* button, SettingKey key) {
    const std::optional<std::uint32_t> picked =
        PickColor(button, button->Color(), kPresetColors, "确定&&清空", 250);
    if (!picked) return;  // closed: the button and the key stay as they were
    button->SetColor(*picked);
    WriteSettingColor(key, button->Color());
}

void StepOptionNumber(KitMultiButton* button, const NumberOption& option, int part) {
    button->SetCaption(StepNumberCaption(button->Caption(), part, option.step, option.upperLimit));
    WriteSetting(option.key, button->Caption());
}

}  // namespace

SettingsWindow::SettingsWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("窗口EX2"));
    setWindowTitle(QStringLiteral("软件设置"));
    setFixedSize(807, 479);

    for (int i = 0; i < kSettingsPageCount; ++i) {
        auto* button = Named(new KitButton(kPageButtons[i].caption, this), kPageButtons[i].name);
        button->setGeometry(5, 64 + 40 * i, 136, 32);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { ShowSettingsPage(*this, i); });
    }
    auto* title = Named(new KitLabel(kPageButtons[0].title, this), "标签EX1");
    title->setGeometry(320, 24, 160, 30);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);

    pages_ = Named(new KitTabs(this), "选择夹_连板标识");
    pages_->setGeometry(152, 56, 640, 408);
    pages_->tabBar()->hide();  // the buttons switch the pages
    QWidget* page[kSettingsPageCount];
    for (int i = 0; i < kSettingsPageCount; ++i) {
        page[i] = new QWidget(pages_);
        pages_->AddTab(kPageButtons[i].title, page[i]);
    }

    for (const PageLabel& l : kPageLabels) Placed(Named(new KitLabel(l.text, page[l.page]), l.name), l.place);

    for (const OptionBox& b : kOptionBoxes) {
        auto* box = Placed(Named(new KitCheckBox(b.caption, page[b.page]), b.name), b.place);
        const SettingKey key = b.key;
        // clicked, not toggled: only the user's click writes, never a tick set by the program.
        connect(box, &QCheckBox::clicked, this, [box, key] { WriteSettingFlag(key, box->Checked()); });
    }

    for (const ColorOption& c : kColorOptions) {
        auto* button =
            Placed(Named(new KitMultiButton(KitMultiButton::Style::Color, page[c.page]), c.name), c.place);
        const SettingKey key = c.key;
        connect(button, &KitMultiButton::PartClicked, this,
                [button, key](int) { PickOptionColor(button, key); });
    }

    for (const NumberOption& n : kNumberOptions) {
        auto* button =
            Placed(Named(new KitMultiButton(KitMultiButton::Style::Number, page[n.page]), n.name), n.place);
        const NumberOption* option = &n;
        connect(button, &KitMultiButton::PartClicked, this,
                [button, option](int part) { StepOptionNumber(button, *option, part); });
    }

    auto* sources =
        Placed(Named(new KitComboBox(page[kReviewSettingsPage]), "组合框_数据源"), {150, 22, 120, 26});
    for (const char* source : kDataSources) sources->AddItem(source);
    sources->setCurrentIndex(-1);
    // activated: the user's choice only, never the program's.
    connect(sources, &QComboBox::activated, this,
            [sources](int) { WriteSetting(settings::kReviewDataSource, sources->CurrentText()); });

    auto* restartNote = Named(new KitLabel("参数设置完毕需要重启软件生效", this), "标签EX8");
    restartNote->setGeometry(240, 400, 368, 30);
    restartNote->setAlignment(Qt::AlignCenter);
    restartNote->SetTextColor(0xFFFF4500u);
    restartNote->raise();
}

void InitSettingsWindow(SettingsWindow& window) {
    for (const OptionBox& b : kOptionBoxes)
        if (auto* box = window.Control<KitCheckBox>(b.name)) box->SetChecked(ReadSettingFlag(b.key));
    for (const ColorOption& c : kColorOptions)
        if (auto* button = window.Control<KitMultiButton>(c.name))
            button->SetColor(ReadSettingColor(c.key, c.emptyColor));
    if (auto* sources = window.Control<KitComboBox>("组合框_数据源")) {
        const std::string source = ReadSetting(settings::kReviewDataSource, settings::kDefaultDataSource);
        const int index = sources->Find(source);
        // A stored name that is no item is shown as it is, without becoming a choice.
        sources->setPlaceholderText(index < 0 ? ToQ(source) : QString());
        sources->SetCurrentIndex(index);
    }
    for (const NumberOption& n : kNumberOptions)
        if (auto* button = window.Control<KitMultiButton>(n.name))
            button->SetCaption(ReadSetting(n.key, n.emptyText));
}

std::string SettingsPageTitle(int page) {
    return page >= 0 && page < kSettingsPageCount ? kPageButtons[page].title : "";
}

void ShowSettingsPage(SettingsWindow& window, int page) {
    if (page < 0 || page >= kSettingsPageCount) return;
    window.Pages()->SetCurrent(page);
    if (auto* title = window.Control<KitLabel>("标签EX1")) title->SetText(SettingsPageTitle(page));
}

std::string StepNumberCaption(std::string_view caption, int part, int step, int upperLimit) {
    long long value = IniIntValue(caption);
    if (part == KitMultiButton::kUpPart) {
        value += step;
        if (upperLimit > 0 && value > upperLimit) value = upperLimit;
    } else if (part == KitMultiButton::kDownPart) {
        value -= step;
        if (value <= 0) value = 1;
    } else {
        return std::string(caption);
    }
    return std::to_string(value);
}

void ShowSettingsWindow(QWidget* owner) {
    SettingsWindow window(owner);
    InitSettingsWindow(window);
    window.exec();
}
