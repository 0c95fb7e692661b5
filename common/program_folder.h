#pragma once
// The program folder: the folder of the running executable, without a trailing separator, UTF-8.
// Every program keeps its files under it (Harvane under its "数据" subfolder).
#include <string>

std::string ProgramFolder();

// Makes ProgramFolder() answer `folder` from now on (tests and demos); an empty text goes back to the
// executable's folder.
void SetProgramFolder(const std::string& folder);

// What the platform puts after a program's name ("Quelline" + kExecutableSuffix) and between folders
// in the paths its users type.
#ifdef _WIN32
inline constexpr const char* kExecutableSuffix = ".exe";
inline constexpr char kNativeFolderSeparator = '\\';
#else
inline constexpr const char* kExecutableSuffix = "";
inline constexpr char kNativeFolderSeparator = '/';
#endif
