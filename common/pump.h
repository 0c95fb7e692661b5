#pragma once
// Waiting without freezing the windows.
//
// The window thread must keep painting and answering while a request or a delay runs on it.
// The interface kit installs an event pump at start-up; plain code calls RunWhilePumping /
// SleepWhilePumping, which pump window events when called on the window thread and simply
// block anywhere else (workers, tests without a window).
#include <functional>

// `pump(done)` runs window events until done() is true. Installed by the kit on the window thread;
// that thread becomes the window thread.
using EventPump = std::function<void(const std::function<bool()>& done)>;
void InstallEventPump(EventPump pump);

// True on the thread that installed the pump.
bool OnWindowThread();

// Runs `work` and returns when it is done. On the window thread, `work` runs on a helper thread
// while window events keep being processed; elsewhere it runs inline.
void RunWhilePumping(const std::function<void()>& work);

// Waits `ms` milliseconds (nothing when ms <= 0), pumping window events on the window thread.
void SleepWhilePumping(int ms);
