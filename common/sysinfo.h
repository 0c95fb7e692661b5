#pragma once
// Program-wide facts fixed once at start, before any worker exists; read-only afterwards.
//
// programCodePage (declared in common/encoding.h): the code page of every text the programs write to
// disk and exchange with other programs, 936 (GBK).
#include "common/encoding.h"

// Windows version as (major << 8) | minor: 0x0601 Windows 7, 0x0A00 Windows 10 and 11; 0 until
// InitSystemInfo has run or when the version could not be read. On other systems it is 0x0A00, the
// value of a current Windows, so version-dependent features take their modern path.
extern int osVersion;

// Sets programCodePage to 936 and osVersion. Returns 0.
int InitSystemInfo();

// Sets osVersion from ReadOsVersion.
void LoadOsVersion();

// The running system's version; false (outputs unchanged) when it cannot be read.
bool ReadOsVersion(int& major, int& minor, int& build);
