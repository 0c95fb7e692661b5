#include "common/platform/window_system.h"

#include <atomic>

namespace {
std::atomic<WindowSystem*> installed{nullptr};
}  // namespace

WindowSystem& CurrentWindowSystem() {
    WindowSystem* s = installed.load();
    return s ? *s : PlatformWindowSystem();
}

void SetWindowSystem(WindowSystem* system) {
    installed.store(system);
}
