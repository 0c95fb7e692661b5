#include "common/pump.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/threads.h"

namespace {
// Never destroyed: workers may still wait through here while the process ends.
std::mutex& pumpMutex = *new std::mutex;
EventPump& installedPump = *new EventPump;
PumpWaker& installedWaker = *new PumpWaker;
std::thread::id windowThread;

EventPump CurrentPumpForThisThread() {
    std::lock_guard lock(pumpMutex);
    if (!installedPump || std::this_thread::get_id() != windowThread) return {};
    return installedPump;
}
}  // namespace

void InstallEventPump(EventPump pump, PumpWaker wake) {
    std::lock_guard lock(pumpMutex);
    installedPump = std::move(pump);
    installedWaker = std::move(wake);
    windowThread = std::this_thread::get_id();
}

void WakeEventPump() {
    PumpWaker wake;
    {
        std::lock_guard lock(pumpMutex);
        wake = installedWaker;
    }
    if (wake) wake();
}

bool OnWindowThread() {
    std::lock_guard lock(pumpMutex);
    return installedPump && std::this_thread::get_id() == windowThread;
}

bool RunWhilePumping(const std::function<void()>& work) {
    EventPump pump = CurrentPumpForThisThread();
    if (!pump) {
        work();
        return true;
    }
    if (ThreadStartRefusal::Active()) return false;
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread helper;
    try {
        helper = std::thread([work, done] {
            work();
            done->store(true);
            WakeEventPump();  // the pump looks again only when told
        });
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the work does not run
    }
    pump([done] { return done->load(); }, PumpClock::time_point::max());
    helper.join();
    return true;
}

void SleepWhilePumping(int ms) {
    if (ms <= 0) return;
    EventPump pump = CurrentPumpForThisThread();
    const PumpClock::time_point until = PumpClock::now() + std::chrono::milliseconds(ms);
    if (!pump) {
        std::this_thread::sleep_until(until);
        return;
    }
    pump([until] { return PumpClock::now() >= until; }, until);
}
