#pragma once
// Worker threads, waiting, and ending the process while workers still run.
//
// Every longer load runs on a worker of its own. Nothing joins, waits for or signals a worker:
// it runs its routine to the end and ends. When the main window closes, the program ends through
// EndProcessNow(), which leaves the process without tearing down shared state, so workers that are
// still running never see a global freed under them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Identifies a started worker; 0 means the thread could not be started. Nothing needs to close it.
using ThreadHandle = std::uint64_t;

// Starts `routine(argument)` on a new thread. Returns 0 (and runs nothing) when no thread could be
// made. `threadId`, when given, receives the new thread's id.
ThreadHandle StartThread(std::function<void(int)> routine, int argument = 0,
                         std::thread::id* threadId = nullptr);

// One argument of StartThreadWithArgs: a text, a byte set, or "omitted".
// A text is copied up to (not including) its first zero byte; a byte set is copied whole.
// An omitted argument ends the argument list: it and everything after it are not passed.
class ThreadArg {
  public:
    ThreadArg() = default;  // omitted
    ThreadArg(const char* text) : given_(true), value_(text ? text : "") { CutAtZero(); }
    ThreadArg(std::string_view text) : given_(true), value_(text) { CutAtZero(); }
    ThreadArg(const std::string& text) : given_(true), value_(text) { CutAtZero(); }
    static ThreadArg Bytes(std::string_view bytes) {
        ThreadArg a;
        a.given_ = true;
        a.value_.assign(bytes);
        return a;
    }
    static ThreadArg Omitted() { return ThreadArg(); }

    bool given() const { return given_; }
    const std::string& value() const { return value_; }

  private:
    void CutAtZero() {
        const auto zero = value_.find('\0');
        if (zero != std::string::npos) value_.resize(zero);
    }
    bool given_ = false;
    std::string value_;
};

// The copies a worker receives, in the caller's order; owned by the worker while its routine runs.
using ThreadArgs = std::vector<std::string>;
inline constexpr std::size_t kMaxThreadArgs = 10;

// Starts `routine(copies)` on a new thread. The arguments are copied before the call returns, so the
// caller may change or free its own texts at once. At most ten are taken; the list ends at the first
// omitted argument. Returns 0 (and runs nothing) when `routine` is empty or no thread could be made.
ThreadHandle StartThreadWithArgs(std::function<void(const ThreadArgs&)> routine,
                                 std::initializer_list<ThreadArg> args, std::thread::id* threadId = nullptr);

namespace threads_detail {
template <typename Routine, std::size_t... I>
void CallWithCopies(Routine& routine, const ThreadArgs& copies, std::index_sequence<I...>) {
    routine(copies[I]...);
}
}  // namespace threads_detail

// Typed form: starts `routine(copy1, copy2, ...)` with private copies of one to ten texts.
//   StartThreadWithArgs(LoadThemeThread, themeName, day);
template <typename Routine, typename... Texts>
requires(sizeof...(Texts) >= 1 && sizeof...(Texts) <= kMaxThreadArgs &&
         (std::is_convertible_v<const Texts&, std::string_view> && ...) &&
         std::is_invocable_v<Routine&, decltype((void)sizeof(Texts), std::declval<const std::string&>())...>)
    ThreadHandle StartThreadWithArgs(Routine routine, const Texts&... texts) {
    return StartThreadWithArgs(
        [routine = std::move(routine)](const ThreadArgs& copies) mutable {
            threads_detail::CallWithCopies(routine, copies, std::index_sequence_for<Texts...>{});
        },
        {ThreadArg(std::string_view(texts))...});
}

// A worker that gets one number and four texts.
using ArgBlockRoutine = std::function<void(int number, const std::string& text1, const std::string& text2,
                                           const std::string& text3, const std::string& text4)>;

// Starts `routine(number, text1, ..., text4)` on a new thread. The texts are copied (each up to its
// first zero byte) before the call returns, so the caller may change or free its own at once; an
// omitted or empty text arrives as an empty text. Returns 0 (and runs nothing) when `routine` is empty
// or no thread could be made.
ThreadHandle StartThreadWithArgBlock(ArgBlockRoutine routine, int number, std::string_view text1 = {},
                                     std::string_view text2 = {}, std::string_view text3 = {},
                                     std::string_view text4 = {}, std::thread::id* threadId = nullptr);

// Tests: while a ThreadStartRefusal lives, every start through the routines above, and RunWhilePumping's
// helper thread, fails as when the system makes no thread (the start returns 0 and runs nothing), so that
// a test can press a control whose loads cannot get their threads.
class ThreadStartRefusal {
  public:
    ThreadStartRefusal();
    ~ThreadStartRefusal();
    ThreadStartRefusal(const ThreadStartRefusal&) = delete;
    ThreadStartRefusal& operator=(const ThreadStartRefusal&) = delete;
    // True while one lives.
    static bool Active();
};

// The workers started here whose routine has not returned yet (tests wait until none runs, so that no
// worker of one test asks or writes during the next).
int RunningThreadCount();

// Waits `amount` units while the calling thread's windows keep painting and answering (on the
// window thread; elsewhere it simply sleeps). Unit: 0 milliseconds, 1 seconds, 2 minutes, 3 hours,
// any other value is itself the number of milliseconds per unit. An amount of 0 or less returns at
// once. Always returns true.
bool DelayWithMessages(std::int64_t amount, std::int64_t unit = 0);

// Ends the process at once with `code`: standard streams are flushed, then the process exits
// without running static destructors or atexit handlers, so running workers keep valid globals
// until the process is gone. The program entry calls this when the main window has closed.
[[noreturn]] void EndProcessNow(int code);
