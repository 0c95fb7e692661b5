#include "fixtures.h"

#include <fstream>
#include <sstream>

std::string ReadFixture(const std::string& relative) {
    std::ifstream in(FixturePath(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
