// Harvane: the daily review assistant.
#include "harvane/shell/program_entry.h"

int main(int argc, char** argv) {
    return ProgramEntry(argc, argv);
}
