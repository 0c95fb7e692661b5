#pragma once
// The program folder: the folder of the running executable, without a trailing separator, UTF-8.
// Every program keeps its files under it (Harvane under its "数据" subfolder).
#include <string>

std::string ProgramFolder();

// Makes ProgramFolder() answer `folder` from now on (tests and demos); an empty text goes back to the
// executable's folder.
void SetProgramFolder(const std::string& folder);
