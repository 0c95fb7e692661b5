#include "common/sysinfo.h"

#ifdef _WIN32
#include <windows.h>
#endif

int osVersion = 0;

int InitSystemInfo() {
    programCodePage = kCodePageGbk;
    LoadOsVersion();
    return 0;
}

void LoadOsVersion() {
    int major = 0, minor = 0, build = 0;
    ReadOsVersion(major, minor, build);
    osVersion = (major & 0xFF) * 256 + (minor & 0xFF);
}

bool ReadOsVersion(int& major, int& minor, int& build) {
#ifdef _WIN32
    // RtlGetVersion reports the real version whatever the program's manifest says.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return false;
    // GetProcAddress gives a generic function pointer; the real type goes through void*.
    auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!rtlGetVersion) return false;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (rtlGetVersion(&info) != 0) return false;
    major = static_cast<int>(info.dwMajorVersion);
    minor = static_cast<int>(info.dwMinorVersion);
    build = static_cast<int>(info.dwBuildNumber & 0xFFFF);
    return true;
#else
    major = 10;
    minor = 0;
    build = 0;
    return true;
#endif
}
