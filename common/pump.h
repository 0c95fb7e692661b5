#pragma once
// Waiting without freezing the windows.
//
// The window thread must keep painting and answering while a request or a delay runs on it.
// The interface kit installs an event pump at start-up; plain code calls RunWhilePumping /
// SleepWhilePumping, which pump window events when called on the window thread and simply
// block anywhere else (workers, tests without a window).
#include <chrono>
#include <functional>

using PumpClock = std::chrono::steady_clock;

// `pump(done, deadline)` runs window events until done() is true or the deadline has passed
// (PumpClock::time_point::max(): none). It looks at done() when it starts and whenever WakeEventPump()
// is called, so a wait costs nothing while nothing happens: whoever makes done() true calls
// WakeEventPump() after it. Installed by the kit on the window thread; that thread becomes the window
// thread.
using EventPump = std::function<void(const std::function<bool()>& done, PumpClock::time_point deadline)>;
// `wake()` has the pumps in progress look at their done() again; callable from any thread.
using PumpWaker = std::function<void()>;
void InstallEventPump(EventPump pump, PumpWaker wake = {});

// Calls the installed waker, if any; from any thread.
void WakeEventPump();

// True on the thread that installed the pump.
bool OnWindowThread();

// Runs `work` and returns when it is done. On the window thread, `work` runs on a helper thread
// while window events keep being processed; elsewhere it runs inline. False (and `work` has not run)
// when the helper thread could not be started: the caller's work failed.
bool RunWhilePumping(const std::function<void()>& work);

// Waits `ms` milliseconds (nothing when ms <= 0), pumping window events on the window thread.
void SleepWhilePumping(int ms);
