#pragma once
// Quelline's one window, MonitorWindow: a frameless window with its own title bar (选择框_置顶,
// 图片按钮_设置, 图片按钮_最小化, 图片按钮_关闭), the alert list 超级列表框_异动, the settings panel
// 分组框EX1 (hidden until the settings button opens it) and the two timers 时钟1 (the 2-second poll) and
// 时钟_热点 (the one-minute hot-data refresh).
//
// Controls are found by their names with Control<T>(name).
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"
#include "quelline/alert_poll.h"
#include "quelline/monitor_layout.h"

class QTimer;
class KitGroupBox;
class SuperList;

class MonitorWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MonitorWindow(QWidget* parent = nullptr);
    ~MonitorWindow() override;

    template <class T>
    T* Control(std::string_view name) const {
        return FindControl<T>(this, name);
    }

    SuperList* AlertList() const { return alertList_; }     // 超级列表框_异动
    KitGroupBox* Panel() const { return panel_; }           // 分组框EX1
    QTimer* PollTimer() const { return pollTimer_; }        // 时钟1
    QTimer* HotDataTimer() const { return hotDataTimer_; }  // 时钟_热点

    // 编辑框_id: the feed ids handled in this run. 编辑框_朗读文本: the speech-queue texts handed over.
    EntryList& HandledIds() { return handledIds_; }
    EntryList& SpokenTexts() { return spokenTexts_; }

    // True while a poll waits for its answer (a tick then polls nothing).
    bool polling = false;

  protected:
    // Closed from outside (the window manager's close, QWidget::close()): the program ends as by its ✕.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void BuildTitleBar();

    SuperList* alertList_ = nullptr;
    KitGroupBox* panel_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    QTimer* hotDataTimer_ = nullptr;
    EntryList handledIds_;
    EntryList spokenTexts_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

// ---- creation and the poll --------------------------------------------------------------------------

// The creation handler: hot-data texts, the network check, the settings, the row template, the first
// poll, the timers. False when the network check failed: the message has been shown and the program
// must end (with exit code 0) without going on.
bool OpenMonitorWindow(MonitorWindow& window);

// The tick of 时钟1.
void OnAlertPollTimer(MonitorWindow& window);

// One poll: fetch the feed, put each new alert on top, queue the speech texts, fire the speech trigger.
// A failed, empty or non-JSON answer stops 时钟1 for the run and shows "选股宝数据获取失败，请联系作者".
// An answer to an address that the settings replaced while the poll waited is dropped unread.
void PollAlertFeed(MonitorWindow& window);

// ---- window handlers ----------------------------------------------------------------------------------

// Registers Alt + the key of hotKeyName (outer blanks removed) for the window under `id`, toggling the
// window. Where the desktop lets no program grab keys it says so once per run. 1 when registered.
int RegisterToggleHotKey(MonitorWindow& window, int id);
// The hot key's action: a normal window is minimised, any other is made normal.
void ToggleMonitorWindow(MonitorWindow& window);
// The click of 图片按钮_最小化.
void MinimizeMonitorWindow(MonitorWindow& window);
// The click of 图片按钮_关闭: stops the poll, releases the hot keys 22 and 23, lets the window answer for
// 100 ms and ends the program with exit code 0.
void OnMonitorCloseButton(MonitorWindow& window);

// The tick of 时钟_热点: between 9:24:50 and 15:03:50 of the day (more than a second after the first,
// less than a second after the second) it starts RefreshHotData on a worker.
void OnHotDataTimer();

// Starts a worker of the window (RefreshHotData, RefreshStockLabels) through the seam below.
void StartMonitorWorker(const char* name, std::function<void()> routine);

// ---- seams ----------------------------------------------------------------------------------------------

// Tests: workers are handed to `starter` (with their names) instead of being started (empty: started).
void SetMonitorWorkerStarter(std::function<void(const char* name, std::function<void()> routine)> starter);

// Tests: the end of the program is handed to `hook` instead of ending the process (empty: ends it).
void SetMonitorEndHook(std::function<void(int code)> hook);

// Starts the speech worker for the handed-over queue (empty: a worker running SpeakQueuedAlerts).
void SetSpeechStarter(std::function<void()> starter);
// The network check of the creation handler (empty: the real probe).
void SetReachabilityProbe(std::function<int()> probe);
