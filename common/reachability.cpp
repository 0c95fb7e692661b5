#include "common/reachability.h"

#include <string>

#include "common/hosts.h"
#include "common/http_transfer.h"
#include "common/pump.h"
#include "common/wininet.h"

int CheckInternetReachable() {
    const std::string home = ServiceUrl(ServiceKey::ProbeHost, "", "https");
    const std::string marker = ServiceSetting(ServiceKey::ProbeMarker);
    if (home.empty() || marker.empty()) return 0;
    int result = 0;
    RunWhilePumping([&] {
        const std::string target = RedirectedUrl(home);
        if (!CheckTcpConnection(UrlHost(target), UrlPort(target), kProbeConnectTimeoutMs)) return;
        const std::string page = WinInetRequest(home + "/");
        result = page.find(marker) != std::string::npos ? 1 : 0;
    });
    return result;
}
