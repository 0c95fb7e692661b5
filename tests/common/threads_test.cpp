#include "common/threads.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "common/clock.h"
#include "common/pump.h"

namespace {

// Collects what one worker saw and lets the test wait for it (generous time-out, never a fixed sleep).
template <typename T>
class Mailbox {
  public:
    void Put(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
        ready_.notify_all();
    }
    std::optional<T> Take() {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, std::chrono::seconds(10), [&] { return value_.has_value(); });
        return value_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<T> value_;
};

// Installs a fake window pump on this thread that counts its rounds; removed again at the end.
class FakePump {
  public:
    FakePump() {
        InstallEventPump([this](const std::function<bool()>& done, PumpClock::time_point) {
            ++calls;
            while (!done()) {
                ++rounds;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FakePump() { InstallEventPump({}); }
    std::atomic<int> calls{0};
    std::atomic<int> rounds{0};
};

using Clock = std::chrono::steady_clock;
long long ElapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

}  // namespace

TEST(Threads, StartThreadRunsOnANewThreadWithItsArgument) {
    Mailbox<std::pair<int, std::thread::id>> box;
    std::thread::id reported;
    EXPECT_NE(StartThread([&](int n) { box.Put({n, std::this_thread::get_id()}); }, 22, &reported), 0u);
    auto got = box.Take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, 22);
    EXPECT_NE(got->second, std::this_thread::get_id());
    EXPECT_EQ(got->second, reported);

    Mailbox<int> omitted;
    StartThread([&](int n) { omitted.Put(n); });
    EXPECT_EQ(omitted.Take(), 0);
}

TEST(Threads, EmptyRoutineStartsNothing) {
    EXPECT_EQ(StartThread(nullptr), 0u);
    EXPECT_EQ(StartThreadWithArgs(nullptr, {"a"}), 0u);
}

TEST(Threads, ArgumentListEndsAtTheFirstOmitted) {
    struct Case {
        std::initializer_list<ThreadArg> args;
        ThreadArgs expected;
    };
    const std::string a = "a", b = "b", d = "d";
    const Case cases[] = {
        {{a, b, ThreadArg::Omitted(), d, d, d}, {"a", "b"}},
        {{ThreadArg()}, {}},
        {{}, {}},
        {{"", "x"}, {"", "x"}},  // an empty text arrives empty
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {{std::string_view("cut\0here", 8), ThreadArg::Bytes(std::string_view("keep\0all", 8))},
         {"cut", std::string("keep\0all", 8)}},
    };
    for (const Case& c : cases) {
        Mailbox<ThreadArgs> box;
        EXPECT_NE(StartThreadWithArgs([&](const ThreadArgs& got) { box.Put(got); }, c.args), 0u);
        EXPECT_EQ(box.Take(), c.expected);
    }
}

namespace {
// Waits until `count` workers run (generous time-out); true when they do.
bool RunningBecomes(int count) {
    const auto start = Clock::now();
    while (RunningThreadCount() != count && ElapsedMs(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return RunningThreadCount() == count;
}
}  // namespace

TEST(Threads, AWorkerIsCountedUntilItsRoutineHasReturned) {
    ASSERT_TRUE(RunningBecomes(0));  // the workers of earlier tests
    std::mutex gate;
    gate.lock();
    Mailbox<bool> started;
    EXPECT_NE(StartThread([&](int) {
                  started.Put(true);
                  std::lock_guard wait(gate);
              }),
              0u);
    ASSERT_TRUE(started.Take());
    EXPECT_EQ(RunningThreadCount(), 1);
    gate.unlock();
    EXPECT_TRUE(RunningBecomes(0));
    EXPECT_EQ(StartThread(nullptr), 0u);
    EXPECT_EQ(RunningThreadCount(), 0);
}

TEST(Threads, WorkerSeesItsOwnCopies) {
    std::mutex gate;
    gate.lock();  // the worker reads its arguments only after the caller has changed and freed its own
    Mailbox<std::string> box;
    {
        std::string theme = "芯片";
        auto day = std::make_unique<std::string>("2023-09-30");
        StartThreadWithArgs(
            [&](const std::string& t, const std::string& d) {
                { std::lock_guard wait(gate); }  // let go before answering: the caller then ends the test
                box.Put(t + "|" + d);
            },
            theme, *day);
        theme = "changed";
        day.reset();
    }
    gate.unlock();
    EXPECT_EQ(box.Take(), "芯片|2023-09-30");
}

TEST(Threads, ArgumentBlockCarriesANumberAndFourCopiedTexts) {
    using Got = std::pair<int, std::array<std::string, 4>>;
    struct Case {
        int number;
        std::array<std::string, 4> texts;
        int given;  // how many texts the call names
    };
    const Case cases[] = {
        {7, {"半导体", "", "", ""}, 1},
        {-3, {"abc", "", "de\xb0\xeb", ""}, 4},  // bytes, not characters; an empty text stays empty
        {0, {"", "", "", ""}, 0},
    };
    for (const Case& c : cases) {
        std::mutex gate;
        gate.lock();  // the worker reads only after the caller has freed its texts
        Mailbox<Got> box;
        {
            auto texts = std::make_unique<std::array<std::string, 4>>(c.texts);
            const auto routine = [&](int n, const std::string& a, const std::string& b, const std::string& t3,
                                     const std::string& t4) {
                { std::lock_guard wait(gate); }  // let go before answering: the caller then ends the case
                box.Put({n, {a, b, t3, t4}});
            };
            const auto& t = *texts;
            const ThreadHandle started =
                c.given == 0   ? StartThreadWithArgBlock(routine, c.number)
                : c.given == 1 ? StartThreadWithArgBlock(routine, c.number, t[0])
                               : StartThreadWithArgBlock(routine, c.number, t[0], t[1], t[2], t[3]);
            EXPECT_NE(started, 0u);
            texts.reset();
        }
        gate.unlock();
        EXPECT_EQ(box.Take(), Got(c.number, c.texts));
    }
    Mailbox<std::string> cut;
    StartThreadWithArgBlock([&](int, const std::string& a, const std::string&, const std::string&,
                                const std::string&) { cut.Put(a); },
                            1, std::string_view("cut\0here", 8));
    EXPECT_EQ(cut.Take(), "cut");
    EXPECT_EQ(StartThreadWithArgBlock(nullptr, 1, "x"), 0u);
}

TEST(Threads, DelayOnTheWindowThreadKeepsPumping) {
    FakePump pump;
    auto start = Clock::now();
    EXPECT_TRUE(DelayWithMessages(100));
    EXPECT_GE(ElapsedMs(start), 100);
    EXPECT_LT(ElapsedMs(start), 5000);
    EXPECT_EQ(pump.calls, 1);
    EXPECT_GT(pump.rounds, 1);  // window events were served throughout the wait

    start = Clock::now();
    DelayWithMessages(3, 10);  // unit 10 is ten milliseconds per unit
    EXPECT_GE(ElapsedMs(start), 30);
    EXPECT_LT(ElapsedMs(start), 5000);

    pump.calls = 0;
    start = Clock::now();
    EXPECT_TRUE(DelayWithMessages(0));
    EXPECT_TRUE(DelayWithMessages(-5, 1));
    EXPECT_TRUE(DelayWithMessages(1, -1000));
    EXPECT_EQ(pump.calls, 0);
    EXPECT_LT(ElapsedMs(start), 1000);
}

TEST(Threads, DelayOnAWorkerSimplySleeps) {
    FakePump pump;
    Mailbox<long long> box;
    StartThread([&](int) {
        auto start = Clock::now();
        DelayWithMessages(20);
        box.Put(ElapsedMs(start));
    });
    auto waited = box.Take();
    ASSERT_TRUE(waited);
    EXPECT_GE(*waited, 20);
    EXPECT_EQ(pump.calls, 0);
}

namespace {
// Shared state with a destructor: if the process tore it down while a worker still uses it,
// the worker would notice and abort.
struct SharedList {
    std::atomic<bool> alive{true};
    ~SharedList() {
        alive = false;
        // Runs only on a faulty ending: gives the workers time to trip over the freed state.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};
SharedList sharedList;

[[noreturn]] void EndWhileWorkersRun() {
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i) {
        StartThread([&started](int) {
            ++started;
            for (;;) {
                if (!sharedList.alive) std::abort();
                (void)Now();
                DelayWithMessages(1);
            }
        });
    }
    while (started < 4) std::this_thread::yield();
    EndProcessNow(3);
}
}  // namespace

TEST(ThreadsDeathTest, EndingTheProcessLeavesRunningWorkersAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int i = 0; i < 5; ++i) EXPECT_EXIT(EndWhileWorkersRun(), ::testing::ExitedWithCode(3), "");
}
