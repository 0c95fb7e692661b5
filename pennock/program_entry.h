#pragma once
// Pennock's first code.

// The process entry: window runtime, globals (released again at a normal exit), module set-up, the
// service settings of 设置.ini, the strip window (whose creation starts everything else) and the
// message loop. Returns 0 when the loop ends. There is no single-instance check.
int BoardProgramEntry(int argc, char** argv);
