#include "quelline/monitor_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/encoding.h"
#include "common/http_request.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/reachability.h"
#include "common/text.h"
#include "common/threads.h"
#include "quelline/alert_rows.h"
#include "quelline/hot_data.h"
#include "quelline/hot_key.h"
#include "quelline/monitor_globals.h"
#include "quelline/settings_panel.h"
#include "quelline/speech.h"

namespace {

std::function<void()> speechStarter;
std::function<void(int)> processEnd;
std::function<void(const char*, std::function<void()>)> workerStarter;
std::function<int()> reachabilityProbe;

int ProbeInternet() {
    if (reachabilityProbe) return reachabilityProbe();
    return CheckInternetReachable();
}

KitButton* TitleButton(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* button = Named(new KitButton(caption, parent), name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setToolTip(QString::fromUtf8(tip));
    button->resize(24, 24);
    return button;
}

// Rectangles of the row template's elements (left, top, width, height inside the 125-pixel row).
constexpr int kElementRects[kAlertElementCount][4] = {
    {1, 15, 60, 20},    {60, 5, 100, 30},  {190, 15, 60, 20}, {250, 15, 100, 20}, {60, 55, 280, 20},
    {60, 75, 280, 40},  {60, 95, 280, 20}, {60, 40, 60, 20},  {270, 55, 100, 20}, {270, 75, 100, 20},
    {270, 95, 100, 20}, {120, 40, 60, 20}, {190, 40, 60, 20}, {150, 40, 60, 20},  {1, 35, 60, 20},
    {1, 52, 60, 20},    {1, 72, 60, 20},   {1, 92, 60, 20},   {1, 112, 60, 20},
};

// 微软雅黑 at 13 pixels, or the CJK face the machine has.
QFont AlertElementFont() {
    QFont font;
    font.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(13);
    return font;
}

// Gives 超级列表框_异动 its one template: element 1 a button, every other element a text.
void BuildAlertRowTemplate(SuperList& list) {
    for (int e = 0; e < kAlertElementCount; ++e) {
        const auto& r = kElementRects[e];
        // Texts start at the top of their element; element 5, two lines high, wraps a long text.
        list.DefineCellSlot(0, e, e == 1 ? SuperList::SlotKind::Button : SuperList::SlotKind::Text,
                            QRect(r[0], r[1], r[2], r[3]), e == 13 ? AlertElementFont() : QFont(),
                            e == 5 ? int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                   : int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine));
    }
}

// The text of the watched block files, in list order, each followed by CR LF.
std::string ReadWatchedBlockFiles(MonitorWindow& window) {
    std::string text;
    if (auto* blocks = window.Control<SuperList>("超级列表框_板块"))
        for (int r = 0; r < blocks->RowCount(); ++r) text += ReadDataFile(blocks->Text(r, 2)) + "\r\n";
    return text;
}

bool Ticked(const MonitorWindow& window, const char* box) {
    auto* b = window.Control<KitCheckBox>(box);
    return b && b->Checked();
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------------------

MonitorWindow::MonitorWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("窗口EX2"));
    setWindowTitle(QStringLiteral("Quelline 实时监控"));
    setWindowFlag(Qt::FramelessWindowHint);
    SizeWindowInScreen(*this, QSize(kMonitorWidth, kMonitorHeight));

    alertList_ = Named(new SuperList(this), "超级列表框_异动");
    alertList_->move(5, kMonitorTitleHeight + 5);
    alertList_->horizontalHeader()->hide();
    alertList_->horizontalHeader()->setStretchLastSection(true);
    alertList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alertList_->InsertColumn("异动", kMonitorWidth - 30);
    alertList_->SetRowHeight(kAlertRowHeight);
    alertList_->setShowGrid(true);
    connect(alertList_, &SuperList::SlotEvent, this, [this](int event, int row, int, int element) {
        if (element == 1) OnStockAlertElement(*this, event, row);
        if ((element >= 4 && element <= 6) || (element >= 8 && element <= 10) ||
            (element >= 14 && element <= 18))
            OnPlateAlertElement(*this, event, row, element);
    });

    BuildTitleBar();
    panel_ = Named(new KitGroupBox({}, this), "分组框EX1");
    panel_->move(5, kMonitorTitleHeight + 5);
    panel_->setAutoFillBackground(true);  // it lies over the alert list
    BuildMonitorSettingsPanel(*this, *panel_);
    // A confirmation of the settings registers the toggle hot key again through the window.
    static const bool registrarSet = [] {
        SetPanelHotKeyRegistrar([](QWidget& window, int id) {
            if (auto* monitor = qobject_cast<MonitorWindow*>(&window)) RegisterToggleHotKey(*monitor, id);
        });
        return true;
    }();
    (void)registrarSet;
    panel_->hide();

    pollTimer_ = new QTimer(this);
    pollTimer_->setObjectName(QStringLiteral("时钟1"));
    pollTimer_->setInterval(2000);
    connect(pollTimer_, &QTimer::timeout, this, [this] { OnAlertPollTimer(*this); });
    hotDataTimer_ = new QTimer(this);
    hotDataTimer_->setObjectName(QStringLiteral("时钟_热点"));
    hotDataTimer_->setInterval(60000);
    connect(hotDataTimer_, &QTimer::timeout, this, [] { OnHotDataTimer(); });
}

MonitorWindow::~MonitorWindow() = default;

void MonitorWindow::BuildTitleBar() {
    auto* title = Named(new KitLabel("Quelline 实时监控", this), "标签_标题");
    title->SetTextColor(0xFFCECEDAu);
    title->move(10, 6);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* topmost = Named(new KitCheckBox("置顶", this), "选择框_置顶");
    topmost->setFocusPolicy(Qt::NoFocus);
    topmost->resize(60, 20);
    TitleButton(this, "图片按钮_设置", "⚙", "设置");
    connect(TitleButton(this, "图片按钮_最小化", "—", "最小化"), &QPushButton::clicked, this,
            [this] { MinimizeMonitorWindow(*this); });
    connect(TitleButton(this, "图片按钮_关闭", "✕", "关闭"), &QPushButton::clicked, this,
            [this] { OnMonitorCloseButton(*this); });
}

void MonitorWindow::closeEvent(QCloseEvent* event) {
    // The last window going would only ask the event loop to quit, which a poll waiting for its answer
    // inside it holds up until the request's deadline: the program ends here, as its ✕ ends it.
    OnMonitorCloseButton(*this);
    QWidget::closeEvent(event);
}

void MonitorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    panel_->resize(std::max(0, w - 10), std::max(0, h - 50));
    alertList_->resize(std::max(0, w - 10), std::max(0, h - 60));
    for (auto [name, fromRight] : {std::pair{"图片按钮_关闭", 32},
                                   {"图片按钮_最小化", 55},
                                   {"图片按钮_设置", 85},
                                   {"选择框_置顶", 150}})
        if (auto* c = Control<QWidget>(name))
            c->move(w - fromRight, c == Control<QWidget>("选择框_置顶") ? 5 : 3);
}

// The window has no system frame: it is dragged by its title bar.
void MonitorWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < kMonitorTitleHeight) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void MonitorWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(event);
}

void MonitorWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

// ---- creation -----------------------------------------------------------------------------------------

bool OpenMonitorWindow(MonitorWindow& window) {
    hotDataFirstRun = 1;
    const std::string folder = ProgramFolder();
    hotConceptText.Set(ReadDataFile(folder + "/热门概念.txt"));
    stockLabelText.Set(ReadDataFile(folder + "/个股标签.txt"));
    themeReasonText.Set(ReadDataFile(folder + "/题材上涨理由.txt"));
    // The frame of the window: no system frame, its own title bar (set in the constructor).

    if (ProbeInternet() != 1) {
        ShowMessageBox("网络没有链接，请先链接网络", &window);
        return false;
    }
    StartMonitorWorker("RefreshHotData", RefreshHotData);
    StartMonitorWorker("RefreshStockLabels", RefreshStockLabels);

    LoadMonitorSettings(window);

    SuperList& list = *window.AlertList();
    alertListHandle = &list;
    list.LockDrawing();
    BuildAlertRowTemplate(list);
    window.PollTimer()->start();
    window.HotDataTimer()->start();
    PollAlertFeed(window);
    if (IniFlagOn(hotKeySetting)) RegisterToggleHotKey(window, kStartHotKeyId);
    list.UnlockDrawing();
    return true;
}

void OnAlertPollTimer(MonitorWindow& window) {
    PollAlertFeed(window);
}

// ---- the poll -----------------------------------------------------------------------------------------

void PollAlertFeed(MonitorWindow& window) {
    // The request pumps window events while it waits: a tick that comes meanwhile polls nothing, so the
    // events keep their order.
    if (window.polling || !window.PollTimer()) return;
    window.polling = true;
    const std::string asked = AlertFeedUrl;
    const std::string answer = Utf8ToAnsi(HttpRequest(asked));
    window.polling = false;
    // Settings confirmed while the poll waited ask for other kinds of alert: the answer to the earlier
    // address adds no row of a kind no longer asked for; the next tick asks the new address.
    if (asked != AlertFeedUrl) return;
    feedAnswerText = answer;

    AlertPollInput input;
    input.speak = Ticked(window, "选择框_朗读");
    input.hotTopics = Ticked(window, "选择框_热点");
    input.themeReasons = Ticked(window, "选择框_题材理由");
    auto* all = window.Control<KitRadio>("单选框_全部");
    input.allStocks = all && all->Checked();
    input.hotConceptText = hotConceptText.Get();
    input.themeReasonText = themeReasonText.Get();
    input.readWatchedBlocks = [&window] {
        watchedBlockText = ReadWatchedBlockFiles(window);
        return watchedBlockText;
    };
    const AlertPollResult result = RunAlertPoll(feedAnswerText, input, feedReader, window.HandledIds(),
                                                window.SpokenTexts(), SpeechQueue);
    if (!result.answerRead) {
        // No retry within the run: one message, the rows stay.
        window.PollTimer()->stop();
        ShowMessageBox("选股宝数据获取失败，请联系作者", &window);
        return;
    }
    for (const AlertItem& item : result.items) {
        if (item.isPlate) {
            AlertEvent = item.plate;
            eventIdText = item.plate.id;
            InsertPlateAlertRow(*window.AlertList(), item.plate);
        } else {
            eventIdText = item.stock.id;
            eventConceptText = item.stock.topics;
            AddStockAlertRow(window, item.stock);
        }
    }
    if (!result.startSpeech) return;
    if (speechStarter)
        speechStarter();
    else
        StartThread([](int) { SpeakQueuedAlerts(); });
}

void SetSpeechStarter(std::function<void()> starter) {
    speechStarter = std::move(starter);
}

void SetReachabilityProbe(std::function<int()> probe) {
    reachabilityProbe = std::move(probe);
}

// ---- window handlers ----------------------------------------------------------------------------------

int RegisterToggleHotKey(MonitorWindow& window, int id) {
    const unsigned key = KeyNameToCode(RemoveBlanks(hotKeyName));
    const int ok = RegisterWindowHotKey(
        &window, kModAlt, key, [&window](QWidget*, int) { ToggleMonitorWindow(window); }, id);
    if (!ok && !ActiveHotKeyBackend() && !hotKeyRefusalShown) {
        // A desktop that lets no program grab keys (Wayland): said once, the program runs on.
        hotKeyRefusalShown = true;
        ShowMessageBox("当前桌面不支持全局快捷键", &window);
    }
    return ok;
}

void ToggleMonitorWindow(MonitorWindow& window) {
    if (window.windowState() == Qt::WindowNoState)
        window.showMinimized();
    else
        window.showNormal();
}

void MinimizeMonitorWindow(MonitorWindow& window) {
    window.showMinimized();
}

void OnMonitorCloseButton(MonitorWindow& window) {
    window.PollTimer()->stop();
    UnregisterWindowHotKey(&window, kStartHotKeyId);
    UnregisterWindowHotKey(&window, kConfirmHotKeyId);
    DelayWithMessages(100);
    if (processEnd)
        processEnd(0);
    else
        EndProcessNow(0);
}

void SetMonitorEndHook(std::function<void(int code)> hook) {
    processEnd = std::move(hook);
}

void OnHotDataTimer() {
    // Seconds since midnight, from today's date and time (the set clock in tests).
    CivilDateTime now;
    SplitDateTime(Now(), now);
    const double t = now.hour * 3600.0 + now.minute * 60.0 + now.second;
    const double d1 = t - (9 * 3600 + 24 * 60 + 50);
    const double d2 = t - (15 * 3600 + 3 * 60 + 50);
    if (d1 - 1 > 0.0000001 && d2 - 1 < -0.0000001) StartMonitorWorker("RefreshHotData", RefreshHotData);
}

void StartMonitorWorker(const char* name, std::function<void()> routine) {
    if (workerStarter) {
        workerStarter(name, std::move(routine));
        return;
    }
    StartThread([routine = std::move(routine)](int) { routine(); });
}

void SetMonitorWorkerStarter(std::function<void(const char* name, std::function<void()> routine)> starter) {
    workerStarter = std::move(starter);
}
