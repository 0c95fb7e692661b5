#include "common/threads.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "common/pump.h"

namespace {

std::atomic<ThreadHandle> lastHandle{0};
std::atomic<int> runningWorkers{0};
std::atomic<int> startRefusals{0};

// Counts a worker from before it starts until its routine has returned (or thrown).
struct RunningWorker {
    RunningWorker() = default;
    RunningWorker(const RunningWorker&) = delete;
    RunningWorker& operator=(const RunningWorker&) = delete;
    ~RunningWorker() { --runningWorkers; }
};

// Starts `body` on a detached thread; 0 when the system refuses a new thread.
ThreadHandle Launch(std::function<void()> body, std::thread::id* threadId) {
    if (ThreadStartRefusal::Active()) return 0;
    ++runningWorkers;
    try {
        std::thread worker([body = std::move(body)] {
            const RunningWorker counted;
            body();
        });
        if (threadId) *threadId = worker.get_id();
        worker.detach();
    } catch (const std::system_error&) {
        --runningWorkers;
        return 0;
    }
    return ++lastHandle;
}

}  // namespace

ThreadHandle StartThread(std::function<void(int)> routine, int argument, std::thread::id* threadId) {
    if (!routine) return 0;
    return Launch([routine = std::move(routine), argument] { routine(argument); }, threadId);
}

ThreadHandle StartThreadWithArgs(std::function<void(const ThreadArgs&)> routine,
                                 std::initializer_list<ThreadArg> args, std::thread::id* threadId) {
    if (!routine) return 0;
    ThreadArgs copies;
    for (const ThreadArg& a : args) {
        if (!a.given() || copies.size() == kMaxThreadArgs) break;
        copies.push_back(a.value());
    }
    // The worker owns the copies; they live until its routine has returned.
    return Launch([routine = std::move(routine), copies = std::move(copies)] { routine(copies); }, threadId);
}

ThreadHandle StartThreadWithArgBlock(ArgBlockRoutine routine, int number, std::string_view text1,
                                     std::string_view text2, std::string_view text3, std::string_view text4,
                                     std::thread::id* threadId) {
    if (!routine) return 0;
    // The same copies as the argument list gives: each text up to its first zero byte.
    std::array<std::string, 4> texts = {ThreadArg(text1).value(), ThreadArg(text2).value(),
                                        ThreadArg(text3).value(), ThreadArg(text4).value()};
    return Launch([routine = std::move(routine), number,
                   texts = std::move(texts)] { routine(number, texts[0], texts[1], texts[2], texts[3]); },
                  threadId);
}

ThreadStartRefusal::ThreadStartRefusal() {
    ++startRefusals;
}

ThreadStartRefusal::~ThreadStartRefusal() {
    --startRefusals;
}

bool ThreadStartRefusal::Active() {
    return startRefusals.load() > 0;
}

int RunningThreadCount() {
    return runningWorkers.load();
}

bool DelayWithMessages(std::int64_t amount, std::int64_t unit) {
    double perUnit;
    switch (unit) {
        case 0:
            perUnit = 1;
            break;
        case 1:
            perUnit = 1000;
            break;
        case 2:
            perUnit = 60000;
            break;
        case 3:
            perUnit = 3600000;
            break;
        default:
            perUnit = static_cast<double>(unit);
            break;
    }
    double total = static_cast<double>(amount) * perUnit;
    if (!(total >= 1)) return true;  // 0, negative, or not a number
    constexpr double kChunk = std::numeric_limits<int>::max();
    while (total >= 1) {
        const double step = total > kChunk ? kChunk : std::trunc(total);
        SleepWhilePumping(static_cast<int>(step));
        total -= step;
    }
    return true;
}

void EndProcessNow(int code) {
    std::fflush(nullptr);
#if defined(__MINGW32__)
    std::_Exit(code);  // MinGW's runtime has no quick_exit; nothing is registered with at_quick_exit
#else
    std::quick_exit(code);
#endif
}
