#include "common/pump.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Never destroyed: workers may still wait through here while the process ends.
std::mutex& pumpMutex = *new std::mutex;
EventPump& installedPump = *new EventPump;
std::thread::id windowThread;

EventPump CurrentPumpForThisThread() {
    std::lock_guard lock(pumpMutex);
    if (!installedPump || std::this_thread::get_id() != windowThread) return {};
    return installedPump;
}
}  // namespace

void InstallEventPump(EventPump pump) {
    std::lock_guard lock(pumpMutex);
    installedPump = std::move(pump);
    windowThread = std::this_thread::get_id();
}

bool OnWindowThread() {
    std::lock_guard lock(pumpMutex);
    return installedPump && std::this_thread::get_id() == windowThread;
}

void RunWhilePumping(const std::function<void()>& work) {
    EventPump pump = CurrentPumpForThisThread();
    if (!pump) {
        work();
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread helper([work, done] {
        work();
        done->store(true);
    });
    pump([done] { return done->load(); });
    helper.join();
}

void SleepWhilePumping(int ms) {
    if (ms <= 0) return;
    EventPump pump = CurrentPumpForThisThread();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (!pump) {
        std::this_thread::sleep_until(until);
        return;
    }
    pump([until] { return std::chrono::steady_clock::now() >= until; });
}
