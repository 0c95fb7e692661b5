// Quelline: the real-time alert monitor.
#include "quelline/program_entry.h"

int main(int argc, char** argv) {
    return MonitorProgramEntry(argc, argv);
}
