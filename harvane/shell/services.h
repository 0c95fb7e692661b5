#pragma once
// Harvane's view of the web services: the host of each service role and the fixed keys the requests
// carry (device identifiers, tokens), each with its default, and today's date from the clock.
#include <string>
#include <string_view>

enum class ServiceRole {
    kKaiPanLaLive,
    kKaiPanLaHistory,
    kKaiPanLaList,
    kXuanGuBaoApi,
    kHuanShouLv,
};

enum class ServiceKeyName {
    kKaiPanLaDeviceId,         // default "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"
    kKaiPanLaRankingDeviceId,  // default "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63"
    kMoodDeviceId,             // default "Kp7tWm2QxZ9bNr4LfH8cVd3J"
    kMoodDeviceToken,          // default "9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b"
};

// Host name of a role ("apphwhq.longhuvip.com", ...).
std::string ServiceHost(ServiceRole role);
// Value of a fixed request key.
std::string ServiceKey(ServiceKeyName key);
// The clock's date as "yyyy-MM-dd".
std::string ClockDateText();
