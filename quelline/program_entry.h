#pragma once
// Quelline's first code: the window runtime, the globals, the window (whose creation checks the
// network, reads the settings and starts the poll) and the message loop.

// Returns 0 when the loop ends. When the network check of the window's creation fails, the program
// ends with exit code 0 once its message has been closed.
int MonitorProgramEntry(int argc, char** argv);
