#pragma once
// Quelline's first code: the window runtime, the globals, the window (whose creation checks the
// network, reads the settings and starts the poll) and the message loop.

// Makes the window runtime and runs the program. Returns 0 when the loop ends.
int MonitorProgramEntry(int argc, char** argv);

// The program once the window runtime exists: globals, exit registration, module set-up, the window and
// the message loop. When the network check of the window's creation fails, the process ends with exit
// code 0 once its message has been closed.
int RunMonitorProgram();
