#include "common/client_link.h"

#include <cstdio>
#include <mutex>

#include "common/stock_market.h"

namespace {
// The TongDaXin windows of the last search; only the link's own window thread calls use it, the
// lock just keeps a stray call from another thread harmless.
std::mutex tdxMutex;
std::vector<WindowSystem::Handle> tdxWindows;
std::mutex notifierMutex;
std::function<void(const std::string&)> notifier;

void Notify(const std::string& text) {
    std::function<void(const std::string&)> n;
    {
        std::lock_guard lock(notifierMutex);
        n = notifier;
    }
    if (n)
        n(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// The leading decimal digits of `text` as a number (0 when there are none).
std::uintptr_t LeadingNumber(const std::string& text) {
    std::uintptr_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + std::uintptr_t(c - '0');
    }
    return value;
}

bool SameName(const std::string& a, const std::string& b, bool caseSensitive) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (!caseSensitive) {
            if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        }
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void SetClientLinkNotifier(std::function<void(const std::string& text)> notify) {
    std::lock_guard lock(notifierMutex);
    notifier = std::move(notify);
}

std::string TdxPrefixedCode(const std::string& code) {
    switch (MarketOfCode(code)) {
        case StockMarket::Shanghai:
            return "7" + code;
        case StockMarket::Shenzhen:
            return "6" + code;
        case StockMarket::Beijing:
            return "4" + code;
        case StockMarket::None:
            break;
    }
    return {};
}

std::vector<WindowSystem::Handle> LastTdxWindows() {
    std::lock_guard lock(tdxMutex);
    return tdxWindows;
}

void CollectTdxWindow(WindowSystem::Handle window, const std::string& className) {
    if (className.find(kTdxWindowClass) == std::string::npos) return;
    std::lock_guard lock(tdxMutex);
    tdxWindows.push_back(window);
}

void SendCodeToTongDaXin(const std::string& code) {
    std::string prefixed = TdxPrefixedCode(code);
    WindowSystem& ws = CurrentWindowSystem();
    {
        std::lock_guard lock(tdxMutex);
        tdxWindows.clear();
    }
    for (const WindowSystem::TopWindow& w : ws.TopLevelWindows()) CollectTdxWindow(w.handle, w.className);
    std::vector<WindowSystem::Handle> found = LastTdxWindows();
    if (found.empty()) {
        Notify("请打开通达信！");
        return;
    }
    unsigned message = ws.RegisterMessage("Stock");
    std::uintptr_t wParam = LeadingNumber(prefixed);
    for (WindowSystem::Handle h : found) ws.Post(h, message, wParam, 0);
}

int FindWindowsByClass(WindowSystem::Handle parent, std::vector<WindowSystem::Handle>& result,
                       const std::string& className) {
    result.clear();
    if (parent == 0) result = CurrentWindowSystem().FindWindowsByClass(className);
    return int(result.size());
}

WindowSystem::Handle GetChildById(WindowSystem::Handle window, int id) {
    return CurrentWindowSystem().ChildById(window, id);
}

void SetWindowTextByMessage(WindowSystem::Handle window, const std::string& text) {
    CurrentWindowSystem().SendText(window, text);
}

bool PostWindowMessage(WindowSystem::Handle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
    return CurrentWindowSystem().Post(window, message, wParam, lParam);
}

void PostMouseClick(WindowSystem::Handle window, int x, int y, MouseButton button, ClickKind kind) {
    std::intptr_t lParam = std::intptr_t(y) * 65536 + x;
    unsigned base = button == MouseButton::Left    ? kWmLButtonDown
                    : button == MouseButton::Right ? 0x0204
                                                   : 0x0207;
    std::uintptr_t downFlag = button == MouseButton::Left ? 1 : button == MouseButton::Right ? 2 : 0x10;
    PostWindowMessage(window, kWmMouseMove, 2, lParam);
    PostWindowMessage(window, base, downFlag, lParam);
    PostWindowMessage(window, base + 1, 0, lParam);
    if (kind == ClickKind::Double) PostWindowMessage(window, base + 2, 0, lParam);
}

void SendCodeToTongHuaShun(const std::string& code) {
    std::vector<WindowSystem::Handle> windows;
    FindWindowsByClass(0, windows, kThsWindowClass);
    for (WindowSystem::Handle w : windows) {
        if (WindowSystem::Handle input = GetChildById(w, kThsCodeInputId)) {
            SetWindowTextByMessage(input, code);
            break;
        }
    }
    for (WindowSystem::Handle w : windows) {
        if (WindowSystem::Handle target = GetChildById(w, kThsClickTargetId)) {
            PostMouseClick(target, 1, 1, MouseButton::Left, ClickKind::Double);
            break;
        }
    }
}

bool IsProcessRunning(const std::string& exeName, bool caseSensitive) {
    std::optional<std::vector<std::string>> names = CurrentWindowSystem().ProcessNames();
    if (!names) return false;
    for (const std::string& n : *names)
        if (SameName(n, exeName, caseSensitive)) return true;
    return false;
}
