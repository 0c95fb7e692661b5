#pragma once
// Popup notes: a short text with a check-mark icon that slides down from near the top of a window,
// stays for a moment and slides back up while it fades out, then goes away by itself.
//
// Several notes can be on screen at once; each stops at the first free slot of the stack (tops 20,
// 30, 40, ...). The slots in use are the global toastControls. Window thread only; the animation
// runs on the window's own timers, so the window stays responsive all the while.
#include <string>

class QWidget;

// Width of a note: 8 pixels per GBK byte of the text, plus 50.
int ToastWidth(const std::string& text);

// True when `top` is a slot in use; with `remove`, its first entry is freed.
bool FindToastSlot(int top, bool remove);

// Takes the first free slot (20, 30, 40, ...) and returns its top.
int TakeToastSlot();

// Shows `text` as a note in `anchor` (centred in it), looking like the hidden template control
// (a window's 分组框_弹出提示1). Returns the note at once; it deletes itself when done.
QWidget* ShowToast(const std::string& text, QWidget* templateControl, QWidget* anchor);

// How long the note slides in, waits, and slides out (milliseconds). Tests may shorten them.
struct ToastTimings {
    int openMs = 320;
    int waitMs = 1500;
    int closeMs = 160;
};
void SetToastTimings(const ToastTimings& timings);
ToastTimings CurrentToastTimings();
