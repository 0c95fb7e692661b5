// fixture-server, run as its own process against a temporary fixture folder.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

size_t Collect(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

struct Answer {
    long status = 0;
    std::string body;
};

Answer Get(const std::string& url, const char* method = nullptr) {
    Answer a;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &a.body);
    if (method) curl_easy_setopt(h, CURLOPT_POSTFIELDS, "x=1");
    if (curl_easy_perform(h) == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &a.status);
    curl_easy_cleanup(h);
    return a;
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Starts fixture-server on a folder; stops it (SIGTERM) on destruction.
class Server {
  public:
    explicit Server(const fs::path& root, int port = 0) {
        std::string portText = std::to_string(port);
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(FIXTURE_SERVER_BIN, FIXTURE_SERVER_BIN, "--root", root.c_str(), "--port", portText.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        out_ = fdopen(out[0], "r");
        char line[64] = {};
        if (fgets(line, sizeof line, out_)) port_ = std::atoi(line);
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }
    std::string Url(const std::string& rest) const {
        return "http://127.0.0.1:" + std::to_string(port_) + rest;
    }
    int Port() const { return port_; }
    // Everything printed after the port line (call after the server stopped or printed).
    std::string NextLine() {
        char line[1024] = {};
        return fgets(line, sizeof line, out_) ? std::string(line) : "";
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};

class FixtureServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("fixture-server-test-" + std::to_string(getpid()));
        fs::remove_all(root_);
        Write(root_ / "routes.txt",
              "# recorded answers\n"
              "GET flash-api.xuangubao.cn /api/pool/detail pool_name=limit_up pool/limit_up.json\n"
              "GET flash-api.xuangubao.cn /api/pool/detail pool_name=limit_up&date=2024-05-06 pool/day.json\n"
              "\n"
              "GET flash-api.xuangubao.cn /api/pool/detail pool/any.json\n"
              "POST apphwhq.longhuvip.com /w1/api/index.php kpl/post.json\r\n"
              "GET image.sinajs.cn /newchart/min/n/sh600000.gif chart.gif\n"
              "GET example.com / index.html\n"
              "GET example.com /gone missing.json\n"
              "this line is broken\n");
        Write(root_ / "pool/limit_up.json", "{\"limit_up\":1}");
        Write(root_ / "pool/day.json", "{\"day\":1}");
        Write(root_ / "pool/any.json", "{\"any\":1}");
        Write(root_ / "kpl/post.json", "{\"post\":1}");
        Write(root_ / "chart.gif", std::string("GIF89a\0\x01\x02", 9));
        Write(root_ / "index.html", "<html></html>");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(FixtureServerTest, AnswersTheRouteWithTheMostMatchingPairs) {
    Server s(root_);
    ASSERT_GT(s.Port(), 0);
    const std::string pool = "/flash-api.xuangubao.cn/api/pool/detail";
    EXPECT_EQ(Get(s.Url(pool + "?pool_name=limit_up")).body, "{\"limit_up\":1}");
    EXPECT_EQ(Get(s.Url(pool + "?date=2024-05-06&x=1&pool_name=limit_up")).body, "{\"day\":1}");
    EXPECT_EQ(Get(s.Url(pool + "?pool_name=limit_down")).body, "{\"any\":1}");
    EXPECT_EQ(Get(s.Url(pool)).body, "{\"any\":1}");
    EXPECT_EQ(Get(s.Url("/FLASH-API.xuangubao.cn/api/pool/detail")).body, "{\"any\":1}");
    EXPECT_EQ(Get(s.Url("/apphwhq.longhuvip.com/w1/api/index.php?apiv=w30"), "POST").body, "{\"post\":1}");
    Answer gif = Get(s.Url("/image.sinajs.cn/newchart/min/n/sh600000.gif"));
    EXPECT_EQ(gif.status, 200);
    EXPECT_EQ(gif.body, std::string("GIF89a\0\x01\x02", 9));
    EXPECT_EQ(Get(s.Url("/example.com")).body, "<html></html>");
    EXPECT_EQ(Get(s.Url("/example.com/")).body, "<html></html>");
}

TEST_F(FixtureServerTest, UnknownRequestsGet404AndArePrinted) {
    Server s(root_);
    Answer a = Get(s.Url("/apphwhq.longhuvip.com/w1/api/index.php?a=Nope"));
    EXPECT_EQ(a.status, 404);
    EXPECT_EQ(s.NextLine(), "no route: GET /apphwhq.longhuvip.com/w1/api/index.php?a=Nope\n");
    EXPECT_EQ(Get(s.Url("/example.com/gone")).status, 500);
    EXPECT_EQ(s.NextLine(), "missing file: missing.json (routes.txt line 9)\n");
}

TEST_F(FixtureServerTest, FixedPortAndBadArguments) {
    int port = 0;
    {
        Server any(root_);  // learn a free port, then reuse it
        port = any.Port();
    }
    Server fixed(root_, port);
    EXPECT_EQ(fixed.Port(), port);
    EXPECT_EQ(Get(fixed.Url("/example.com/")).body, "<html></html>");
    EXPECT_NE(std::system((std::string(FIXTURE_SERVER_BIN) + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((std::string(FIXTURE_SERVER_BIN) + " --root /nonexistent 2>/dev/null").c_str()), 0);
}

// The demo folder answers the sector window's own requests (as the window builds them on the demo's
// trading day) with the sector window's files, not with files of other windows that match more pairs.
TEST(DemoRoutes, SectorWindowGetsItsOwnAnswers) {
    const fs::path demo = fs::path(HV_FIXTURES_DIR) / "demo";
    Server s(demo);
    ASSERT_GT(s.Port(), 0);
    const auto file = [&](const std::string& name) {
        std::ifstream in(demo / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string live = "/apphwhq.longhuvip.com/w1/api/index.php?";
    const std::string history = "/apphis.longhuvip.com/w1/api/index.php?";
    const std::string stockList =
        "Order=1&a=ZhiShuStockList_W8&st=50&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=ffffffff-ffff-ffff-"
        "ffff-"
        "ffffffffffff&IsZZ=0&Token=0&Index=0&apiv=w29&Type=6&UserID=0&PlateID=";
    const struct {
        std::string target;
        const char* method;
        std::string file;
    } cases[] = {
        {live + stockList + "801001&", nullptr, "sectors/plate_stocks_801001.json"},
        {live + stockList + "801008&", nullptr, "sectors/plate_stocks_other.json"},
        {history + "a=GetDayBaseFaceListZDEvnArt&st=10&apiv=w28&Type=0&c=ZhiShuKLine&StockID=801001&IsBoom=0&"
                   "PhoneOSNew=1&Index=0&",
         nullptr, "sectors/boom_reason_history.json"},
        {live + "apiv=w31&PhoneOSNew=1&VerSion=5.7.0.14", "POST", "sectors/market_info.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer a = Get(s.Url(c.target), c.method);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body, file(c.file));
    }
    // The market-info answer names the active plates (an empty list writes an empty day line).
    EXPECT_NE(file("sectors/market_info.json").find("\"BaceFaceList\":[["), std::string::npos);
}

}  // namespace
