#pragma once
// Replacements for the service hosts and fixed request keys (common/hosts.h) read from a program's
// settings file.
//
// The section [服务地址] holds one key per name of the service table ("HuanShouLvHost",
// "KaiPanLaDeviceId", "ProbeMarker", ...), each value replacing the built-in default. Keys left out or
// empty keep the default; unknown names are ignored.
#include <string>
#include <string_view>

inline constexpr std::string_view kServiceSection = "服务地址";

// Reads that section of `settingsFile` (an INI file) into the service table. Called once at start,
// before any request.
void ApplyServiceSettings(const std::string& settingsFile);
