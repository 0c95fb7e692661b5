#pragma once
// The reachability probe: does the network really reach the outside world?
//
// A cable or a Wi-Fi link alone is not enough (a hotel's captive portal answers every page with its
// own login page), so the probe asks for the HTTPS home page of a public search site and looks for a
// text that the real page always holds:
//   1. a TCP connection to the site's host and port (after MARKET_DATA_BASE_URL redirection); none: 0;
//   2. GET "https://" + ServiceSetting(ProbeHost) + "/" through WinInetRequest (certificates verified);
//   3. 1 when the answer's bytes contain ServiceSetting(ProbeMarker) (UTF-8), else 0.
// It runs on the caller's thread. On the window thread the network steps run through RunWhilePumping,
// so windows keep painting while it waits (and their events, a timer included, may run meanwhile).

// 1 reachable, 0 not.
int CheckInternetReachable();

// The longest wait for step 1's connection, in milliseconds.
inline constexpr long kProbeConnectTimeoutMs = 5000;
