// 1,000 sequential GETs of a 10 KB answer on loopback: HttpRequest against bare libcurl loops.
//   BM_HttpRequest          the program's request (fresh handle and connection per call, as it must)
//   BM_BareCurlFreshHandle  the same loop with a bare easy handle made per request (same work on the wire)
//   BM_BareCurlReusedHandle one easy handle for the whole loop (keeps its connection: a lower bound)
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "common/http_request.h"
#include "support/test_server.h"

namespace {

TestServer& Server() {
    static TestServer* server = [] {
        auto* s = new TestServer;
        std::string body(10 * 1024, 'x');
        for (size_t i = 0; i < body.size(); i += 64) body[i] = '\n';
        s->Answer("GET", "/bench", body);
        return s;
    }();
    return *server;
}

size_t Collect(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

void BM_HttpRequest(benchmark::State& state) {
    const std::string url = Server().Url("/bench");
    for (auto _ : state) {
        std::string text = HttpRequest(url);
        if (text.size() != 10 * 1024) state.SkipWithError("short answer");
        benchmark::DoNotOptimize(text);
    }
}

void BM_BareCurlFreshHandle(benchmark::State& state) {
    const std::string url = Server().Url("/bench");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        std::string text;
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &text);
        if (curl_easy_perform(h) != CURLE_OK || text.size() != 10 * 1024) state.SkipWithError("failed");
        curl_easy_cleanup(h);
        benchmark::DoNotOptimize(text);
    }
}

void BM_BareCurlReusedHandle(benchmark::State& state) {
    const std::string url = Server().Url("/bench");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* h = curl_easy_init();
    std::string text;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &text);
    for (auto _ : state) {
        text.clear();
        if (curl_easy_perform(h) != CURLE_OK || text.size() != 10 * 1024) state.SkipWithError("failed");
        benchmark::DoNotOptimize(text);
    }
    curl_easy_cleanup(h);
}

}  // namespace

BENCHMARK(BM_HttpRequest)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCurlFreshHandle)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCurlReusedHandle)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
