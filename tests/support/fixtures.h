#pragma once
// Paths of the recorded answers under tests/fixtures.
#include <string>

inline std::string FixturePath(const std::string& relative) {
    return std::string(HV_FIXTURES_DIR) + "/" + relative;
}

// Whole file as bytes; empty when missing.
std::string ReadFixture(const std::string& relative);
