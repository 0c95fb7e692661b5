#pragma once
// A window system for tests: top-level windows, children and running processes as the test sets them;
// every posted message and sent text is recorded instead of reaching a real window.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/window_system.h"

// A window system that records every message instead of talking to real windows.
class FakeWindowSystem : public WindowSystem {
  public:
    struct Message {
        Handle window;
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool operator==(const Message&) const = default;
    };

    std::vector<TopWindow> windows;  // in enumeration order
    std::map<std::pair<Handle, int>, Handle> children;
    std::optional<std::vector<std::string>> processes = std::vector<std::string>{};
    std::vector<Message> posted;
    std::vector<std::pair<Handle, std::string>> texts;
    static constexpr unsigned kStockMessage = 0xC123;

    std::vector<TopWindow> TopLevelWindows() override { return windows; }
    std::vector<Handle> FindWindowsByClass(const std::string& className) override {
        std::vector<Handle> out;
        for (const auto& w : windows)
            if (w.className == className) out.push_back(w.handle);
        return out;
    }
    Handle ChildById(Handle window, int id) override {
        auto it = children.find({window, id});
        return it == children.end() ? 0 : it->second;
    }
    unsigned RegisterMessage(const std::string& name) override { return name == "Stock" ? kStockMessage : 0; }
    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        posted.push_back({window, message, wParam, lParam});
        return true;
    }
    void SendText(Handle window, const std::string& text) override { texts.push_back({window, text}); }
    std::optional<std::vector<std::string>> ProcessNames() override { return processes; }
};
