// fixture-server --root DIR [--port N]
//
// Serves recorded answers to programs started with MARKET_DATA_BASE_URL=http://127.0.0.1:PORT, which
// turns a request for SCHEME://HOST/PATH?QUERY into /HOST/PATH?QUERY on this server. DIR/routes.txt
// says which file answers which request (see routes.h). A matched request gets the file with status
// 200; any other gets 404 and is printed. The first line printed is the port listened on.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include "tools/fixture-server/routes.h"

namespace {

bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

std::string ContentType(const std::string& file) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return file.size() >= e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".json")) return "application/json";
    if (ends(".html") || ends(".htm")) return "text/html";
    if (ends(".txt")) return "text/plain";
    if (ends(".gif")) return "image/gif";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".mp3")) return "audio/mpeg";
    return "application/octet-stream";
}

int Usage() {
    std::cerr << "usage: fixture-server --root DIR [--port N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long p = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || p < 0 || p > 65535) return Usage();
            port = static_cast<int>(p);
        } else {
            return Usage();
        }
    }
    if (root.empty()) return Usage();

    std::string text;
    if (!ReadFile(root + "/routes.txt", &text)) {
        std::cerr << "fixture-server: cannot read " << root << "/routes.txt\n";
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<FixtureRoute> routes = ParseRoutes(text, &errors);
    for (const auto& e : errors) std::cerr << "fixture-server: routes.txt " << e << "\n";

    httplib::Server server;
    std::mutex printMutex;
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        auto route = MatchRoute(routes, req.method, req.target);
        if (!route) {
            std::lock_guard<std::mutex> lock(printMutex);
            std::cout << "no route: " << req.method << " " << req.target << std::endl;
            res.status = 404;
            res.set_content("no route for " + req.method + " " + req.target + "\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        std::string body;
        if (!ReadFile(root + "/" + route->file, &body)) {
            std::lock_guard<std::mutex> lock(printMutex);
            std::cout << "missing file: " << route->file << " (routes.txt line " << route->line << ")"
                      << std::endl;
            res.status = 500;
            res.set_content("missing file " + route->file + "\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        res.status = 200;
        res.set_content(body, ContentType(route->file));
        return httplib::Server::HandlerResponse::Handled;
    });

    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "fixture-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << bound << std::endl;  // first line: the port (flushed)
    return server.listen_after_bind() ? 0 : 1;
}
