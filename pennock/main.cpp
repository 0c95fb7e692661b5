// Pennock: the always-on-top mini market strip.
#include "pennock/program_entry.h"

int main(int argc, char** argv) {
    return BoardProgramEntry(argc, argv);
}
