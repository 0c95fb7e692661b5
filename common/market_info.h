#pragma once
// MarketInfoQuery: the KaiPanLa market-info action (c=Index, a=GetInfo), one POST whose answer holds
// several views of the market; among them the day's most active plates (BaceFaceList: entries of
// [0] plate name, [1] change in percent, [2] plate code) and the board statistics (DaBanList:
// tZhangTing, lZhangTing, tFengBan, lFengBan, tDieTing, lDieTing, SZJS, XDJS).
//
// The request goes to the KaiPanLa live host with the account's UserID and Token from the hosts/keys
// table (settings KaiPanLaUserId and KaiPanLaToken); they are sent in the body only, never logged.
#include <optional>
#include <string>
#include <vector>

// "https://<live host>/w1/api/index.php?apiv=w31&PhoneOSNew=1&VerSion=5.7.0.14".
std::string MarketInfoUrl();
// "c=Index&a=GetInfo&View=2%2C3%2C4%2C5%2C7%2C8%2C9%2C10&UserID=<id>&Token=<token>".
std::string MarketInfoBody();
// Sends the POST (default headers, the form content type among them); the answer as received, ""
// when the request fails or the status is not 2xx.
std::string MarketInfoQuery();

struct ActivePlate {
    std::string name, change, code;
    bool operator==(const ActivePlate&) const = default;
};
// The entries of BaceFaceList, at most kActivePlatesMaxRows (the request names no count; far above the
// plates the market has), each plate once: an entry without its name or code, or repeating the code of
// an earlier entry, is none. Nullopt when the answer is not JSON or BaceFaceList is no array (missing,
// null, an object): no list came.
inline constexpr int kActivePlatesMaxRows = 1000;
std::optional<std::vector<ActivePlate>> ReadActivePlates(const std::string& answer);
