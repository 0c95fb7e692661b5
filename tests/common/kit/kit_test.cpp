#include "common/kit/kit.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/pump.h"
#include "kit_test_util.h"

namespace {

struct Recorded {
    std::string title, text, button;
};

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetMessageBoxHook(
            [this](const std::string& title, const std::string& text, const std::string& button) {
                boxes.push_back({title, text, button});
            });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }
    std::vector<Recorded> boxes;
};

TEST_F(KitTest, MessageBoxIsTitledAndHasTheOneButton) {
    ShowMessageBox("请打开通达信！");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
    EXPECT_EQ(boxes[0].text, "请打开通达信！");
    EXPECT_EQ(boxes[0].button, "确认");
}

TEST_F(KitTest, HandedOverWorkRunsOnTheWindowThreadInOrder) {
    std::vector<int> order;
    std::atomic<int> offThread{0};
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            RunOnWindowThread([&, i] {
                if (!IsWindowThread()) ++offThread;
                order.push_back(i);
            });
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 1000; }));
    EXPECT_EQ(offThread.load(), 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(KitTest, HandOverNeverRunsInlineAndIsDroppedWithItsContext) {
    bool ran = false;
    RunOnWindowThread([&] { ran = true; });
    EXPECT_FALSE(ran);  // queued even on the window thread
    DrainEvents();
    EXPECT_TRUE(ran);

    auto* label = new QLabel;
    bool ranOnDead = false;
    RunOnWindowThread(label, [&] { ranOnDead = true; });
    delete label;
    DrainEvents();
    EXPECT_FALSE(ranOnDead);
}

TEST_F(KitTest, OlderLoadIsDroppedOnceANewerOneBegins) {
    LoadGeneration loads;
    QObject context;
    std::vector<std::string> seen;
    auto first = loads.Begin();
    loads.Post(&context, first, [&] { seen.push_back("first-a"); });
    auto second = loads.Begin();
    loads.Post(&context, first, [&] { seen.push_back("first-b"); });  // late: dropped
    loads.Post(&context, second, [&] { seen.push_back("second"); });
    DrainEvents();
    // first-a was queued before the second load began, but it runs after: dropped too.
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
}

TEST_F(KitTest, MessageBoxFromAWorkerIsRecordedWithoutBlocking) {
    std::thread worker([] { ShowMessageBox("开盘啦复盘涨停数据还没有更新请稍后再试试"); });
    worker.join();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
}

TEST_F(KitTest, PumpKeepsTheWindowThreadAnswering) {
    EXPECT_TRUE(OnWindowThread());
    int handled = 0;
    RunOnWindowThread([&] { ++handled; });
    SleepWhilePumping(30);
    EXPECT_EQ(handled, 1);

    std::atomic<bool> workerDone{false};
    RunOnWindowThread([&] { ++handled; });
    RunWhilePumping([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        workerDone = true;
    });
    EXPECT_TRUE(workerDone.load());
    EXPECT_EQ(handled, 2);  // the queued closure ran while the work was going on
}

// Counts, while it lives, the wake-ups of the window thread's event loop and the timer events it delivers.
class WakeUpCounter : public QObject {
  public:
    WakeUpCounter() {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                         [this] { ++wakeUps; });
        qApp->installEventFilter(this);
    }
    ~WakeUpCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++timerEvents;
        return QObject::eventFilter(watched, event);
    }
    int wakeUps = 0;
    int timerEvents = 0;
};

// A wait on the window thread sleeps until something happens: it returns as soon as its work ends, or at
// its deadline, and in between wakes up for no timer of its own (a polling wait wakes some 500 times a
// second).
TEST_F(KitTest, AWindowThreadWaitSleepsUntilItsWorkEndsOrItsDeadline) {
    using namespace std::chrono_literals;
    QCoreApplication::processEvents();
    {
        PumpClock::time_point ended;
        std::atomic<bool> done{false};
        WakeUpCounter counter;
        RunWhilePumping([&] {
            std::this_thread::sleep_for(1s);  // a request that hangs
            ended = PumpClock::now();
            done = true;
        });
        const auto returned = PumpClock::now();
        ASSERT_TRUE(done.load());
        EXPECT_LT(returned - ended, 500ms);
        EXPECT_LT(counter.wakeUps, 50);
        EXPECT_LT(counter.timerEvents, 5);
    }
    {
        WakeUpCounter counter;
        const auto start = PumpClock::now();
        SleepWhilePumping(1000);
        const auto slept = PumpClock::now() - start;
        EXPECT_GE(slept, 1000ms);
        EXPECT_LT(slept, 1500ms);
        EXPECT_LT(counter.wakeUps, 50);
        EXPECT_LT(counter.timerEvents, 5);  // its deadline's
    }
}

// A handler run during a wait may wait in turn. Whichever work ends first, the inner wait returns at the end
// of its own work and the outer one once both its work and the inner wait have ended.
TEST_F(KitTest, NestedWaitsEndWithTheirOwnWork) {
    using namespace std::chrono_literals;
    struct Case {
        int outerMs, innerMs;
    };
    for (const Case c : {Case{100, 400}, Case{400, 100}}) {
        SCOPED_TRACE(std::to_string(c.outerMs) + " ms outside, " + std::to_string(c.innerMs) + " ms inside");
        std::vector<std::string> ended;
        std::atomic<bool> outerDone{false}, innerDone{false};
        const auto start = PumpClock::now();
        RunOnWindowThread([&] {
            RunWhilePumping([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.innerMs));
                innerDone = true;
            });
            EXPECT_TRUE(innerDone.load());
            ended.push_back("inner");
        });
        RunWhilePumping([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.outerMs));
            outerDone = true;
        });
        ended.push_back("outer");
        EXPECT_TRUE(outerDone.load());
        EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
        EXPECT_LT(PumpClock::now() - start, std::chrono::milliseconds(std::max(c.outerMs, c.innerMs)) + 1s);
    }
}

#ifdef QT_NO_DEBUG
// (In debug builds the same call fails an assertion instead.)
TEST_F(KitTest, ControlUseOffTheWindowThreadIsCounted) {
    QLabel label;
    int before = KitThreadViolations();
    std::thread worker([] { CheckWindowThread("test"); });
    worker.join();
    EXPECT_EQ(KitThreadViolations(), before + 1);
    CheckWindowThread("test");  // on the window thread: fine
    EXPECT_EQ(KitThreadViolations(), before + 1);
}
#endif

}  // namespace
