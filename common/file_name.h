#pragma once
// Names from the web used as file names.
#include <string>
#include <string_view>

// Turns a name (UTF-8) into one file-name component that stays inside its folder: "/" and "\",
// control characters and the characters Windows forbids in file names (< > : " | ? *) are removed.
// A result that is empty or made only of dots ("." or "..") gives "": the caller writes no file.
//   SafeFileNameComponent("A/B") == "AB", SafeFileNameComponent("..\\x") == "..x",
//   SafeFileNameComponent("../") == ""
std::string SafeFileNameComponent(std::string_view name);
