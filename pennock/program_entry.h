#pragma once
// Pennock's first code.

// The process entry: window runtime, globals (released again at a normal exit), module set-up, the
// service settings of 设置.ini, the strip window (whose creation starts everything else) and the
// message loop. Returns 0 when the loop ends. There is no single-instance check.
int BoardProgramEntry(int argc, char** argv);

// Pennock starts a handful of short fetch threads every 10 seconds, all day. The C library's allocator
// would give many of them a heap arena of their own, each keeping freed memory for later: the resident
// size then climbs by some megabytes before it levels off. Two arenas are plenty. Called first thing.
void KeepFewHeapArenas();
