#pragma once
// The route table of fixture-server: which recorded file answers which request.
//
// routes.txt holds one route a line:  METHOD HOST PATH [key=value&key=value...] FILE
// Blank lines and lines starting with '#' are skipped. FILE is relative to the root folder.
#include <optional>
#include <string>
#include <vector>

struct FixtureRoute {
    std::string method, host, path;
    std::vector<std::string> pairs;  // "key=value" items that must all occur in the query
    std::string file;
    int line = 0;  // line number in routes.txt
};

// Parses routes.txt text. A malformed line is reported in `errors` ("line N: ...") and skipped.
std::vector<FixtureRoute> ParseRoutes(const std::string& text, std::vector<std::string>* errors);

// The route for a request whose target is "/HOST/PATH?QUERY" (raw, as sent): method, host and path
// equal, every pair of the route present in the query (raw or percent-decoded); the route with the most
// pairs wins, on a tie the earlier line. Host compares without regard to ASCII case.
std::optional<FixtureRoute> MatchRoute(const std::vector<FixtureRoute>& routes, const std::string& method,
                                       const std::string& target);
