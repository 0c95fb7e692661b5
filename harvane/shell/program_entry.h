#pragma once
// Harvane's first and last code.

// The process entry: window runtime, globals, exit registration, module set-up, the main window
// (whose creation starts everything else) and the message loop. Returns 0 when the loop ends.
int ProgramEntry(int argc, char** argv);

// Releases what the program-wide globals hold (their lists, texts and buffers). Registered to run at a
// normal process exit; closing the main window ends the process without it, so workers that still run
// never see a global released under them.
void FreeGlobals();
