#include "quelline/speech.h"

#include <gtest/gtest.h>

#include <QAudioDecoder>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "common/kit/kit.h"
#include "quelline/monitor_globals.h"
#include "quelline/speech_player.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kSpeechPath = "/tsn.baidu.com/text2audio";
const std::string kTail = "&cuid=baike&lan=ZH&ctp=1&pdt=301&vol=100&rate=32&per=0&spd=5&pit=1%20";

bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(SpeechEncoding, PercentEncodesBytes) {
    struct Case {
        std::string bytes;
        bool keepSafe;
        const char* encoded;
    };
    for (const Case& c : {
             Case{"abc", false, "%61%62%63"},
             Case{"a b", false, "%61+%62"},
             Case{std::string("a\0b", 3), false, "%61%62"},
             Case{"Az09'()*-._~/", true, "Az09'()*-._%7E%2F"},
             Case{"A\r\nB", false, "%41%0D%0A%42"},
             Case{"涨停", false, "%E6%B6%A8%E5%81%9C"},
             Case{"", false, ""},
         })
        EXPECT_EQ(PercentEncodeBytes(c.bytes, c.keepSafe), c.encoded) << c.bytes;
    // The text goes as its UTF-8 bytes, or as its GBK bytes without the flag.
    EXPECT_EQ(UrlEncodeUtf8("涨", false, true), "%E6%B6%A8");
    EXPECT_EQ(UrlEncodeUtf8("涨", false, false), "%D5%C7");
    EXPECT_EQ(AnsiToUtf8Bytes("浦发银行"), "浦发银行");
}

TEST(SpeechEncoding, HashesAndBase64) {
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5Hex("abc", false, true), "3cd24fb0d6963f7d");
    EXPECT_EQ(Base64Encode("Man"), "TWFu");
    EXPECT_EQ(Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64Encode("M"), "TQ==");
    EXPECT_EQ(HeaderNameBeforeColon("  Set-Cookie : a=1"), "Set-Cookie");
    EXPECT_EQ(HeaderNameBeforeColon(" no colon "), "no colon");
    const std::string temp = TempFolderPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
}

TEST(SpeechRequest, AddressOfAText) {
    EXPECT_EQ(TextToSpeechUrl(""), "https://tsn.baidu.com/text2audio?tex=" + kTail);
    EXPECT_EQ(TextToSpeechUrl("A B\r\n"), "https://tsn.baidu.com/text2audio?tex=%41+%42%0D%0A" + kTail);
}

TEST(SpeechRequest, SendsItsOwnHeaderLines) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    server.Answer("GET", kSpeechPath, CannedAnswer{200, "", {{"Set-Cookie", "BAIDUID=x1; path=/"}}, "mp3"});
    int status = 0;
    std::string received, answerHeaders;
    ComHttpSettings settings;
    settings.status = &status;
    settings.receivedCookies = &received;
    settings.answerHeaders = &answerHeaders;
    const std::string url = TextToSpeechUrl("abc");
    EXPECT_EQ(ComHttpRequest(url, settings), "mp3");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(received, "BAIDUID=x1");
    EXPECT_NE(answerHeaders.find("Set-Cookie: BAIDUID=x1; path=/"), std::string::npos);
    const RecordedRequest r = server.LastRequest();
    EXPECT_EQ(r.target, kSpeechPath + "?tex=%61%62%63" + kTail);
    EXPECT_EQ(r.AddedHeaderLines(),
              (std::vector<std::string>{"Accept: */*", "Referer: " + url, "Accept-Language: zh-cn",
                                        "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"}));

    // POST: the form type; cookies sent without their "Cookie:"; received ones merged; no keep-alive line.
    server.Answer("POST", "/h/p", CannedAnswer{200, "", {{"Set-Cookie", "b=2"}}, "ok"});
    ComHttpSettings post;
    post.method = 1;
    post.bodyText = "x=1";
    post.cookies = "Cookie: a=1";
    post.headerLines = "connection: keep-alive\r\nx-token: t";
    post.receivedCookies = &received;
    EXPECT_EQ(ComHttpRequest("http://h/p", post), "ok");
    const RecordedRequest p = server.LastRequest();
    EXPECT_EQ(p.body, "x=1");
    EXPECT_EQ(p.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(p.Header("Cookie"), "a=1");
    EXPECT_EQ(p.Header("X-Token"), "t");
    EXPECT_FALSE(p.HasHeader("Connection"));
    EXPECT_EQ(received, "b=2; a=1");  // the newer cookies first, then the older ones they do not replace
}

class SpeakTest : public ::testing::Test {
  protected:
    class RecordingPlayer : public AudioPlayer {
      public:
        void Enqueue(const std::string& path) override {
            std::ifstream in(path, std::ios::binary);
            queued.push_back({path, std::string(std::istreambuf_iterator<char>(in), {})});
        }
        std::vector<std::pair<std::string, std::string>> queued;
    };
    void SetUp() override {
        InitKit();
        SetSpeechPlayer(&player);
        SpeechQueue.Set("");
    }
    void TearDown() override {
        SetSpeechPlayer(nullptr);
        for (auto& q : player.queued) std::filesystem::remove(q.first);
    }
    RecordingPlayer player;
};

TEST_F(SpeakTest, WritesTheMp3UnderItsMd5AndHandsItToThePlayer) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    const std::string mp3 = ReadFixture("quelline/speech.mp3");
    server.Answer("GET", kSpeechPath, mp3);
    SpeechQueue.Set("浦发银行封涨停板\r\n光伏板块跳水\r\n");
    std::thread worker(SpeakQueuedAlerts);
    worker.join();
    EXPECT_EQ(SpeechQueue.Get(), "");
    // One request for the whole queue, the lines joined by the encoded CR LF.
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_NE(server.LastRequest().query.find("%E6%9D%BF%0D%0A%E5%85%89"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return player.queued.size() == 1; }));
    EXPECT_EQ(player.queued[0].first, TempFolderPath() + Md5Hex(mp3) + ".mp3");
    EXPECT_EQ(player.queued[0].second, mp3);

    // With a save path the file goes there and nothing is played.
    TempFolder folder;
    EXPECT_TRUE(SpeakText("x", folder.File("x.mp3")));
    EXPECT_EQ(folder.Read("x.mp3"), mp3);
    QCoreApplication::processEvents();
    EXPECT_EQ(player.queued.size(), 1u);
}

TEST_F(SpeakTest, AFailedDownloadIsNoAudio) {
    {
        TestServer tls(TestServer::Tls::SelfSigned);
        tls.Answer("GET", kSpeechPath, "mp3");
        ScopedBaseUrl redirect(tls.BaseUrl());
        EXPECT_FALSE(SpeakText("浦发银行"));
        EXPECT_EQ(tls.RequestCount(), 0u);  // the untrusted peer got no request
    }
    TestServer server;
    ScopedBaseUrl redirect(server);
    for (const CannedAnswer& bad : {CannedAnswer{404, "", {}, "not here"}, CannedAnswer{200, "", {}, ""}}) {
        server.Answer("GET", kSpeechPath, bad);
        EXPECT_FALSE(SpeakText("浦发银行"));
    }
    EXPECT_FALSE(std::filesystem::exists(TempFolderPath() + Md5Hex("not here") + ".mp3"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(player.queued.empty());
}

TEST_F(SpeakTest, AlertsQueuedDuringADownloadWaitForTheNextTrigger) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    auto release = std::make_shared<std::atomic<bool>>(false);
    server.Handle("GET", kSpeechPath, [release](const RecordedRequest&, TestConnection& c) {
        for (int i = 0; i < 500 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Send(OkAnswer("mp3-" + std::to_string(std::rand())));
    });
    SpeechQueue.Set("A\r\n");
    std::thread first(SpeakQueuedAlerts);
    ASSERT_TRUE(server.WaitForRequests(1));
    SpeechQueue.Update([](std::string& q) { q += "B\r\n"; });  // the poll queues more meanwhile
    *release = true;
    first.join();
    EXPECT_EQ(SpeechQueue.Get(), "B\r\n");
    std::thread second(SpeakQueuedAlerts);
    second.join();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].query.find("tex=%41%0D%0A&"), std::string::npos);
    EXPECT_NE(requests[1].query.find("tex=%42%0D%0A&"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return player.queued.size() == 2; }));
}

// Two triggers, the first one's download coming last: the alerts are heard in the order they were
// queued. The second trigger leaves its text to the worker that still speaks, which takes it up next.
TEST_F(SpeakTest, ASecondTriggerIsSpokenAfterTheFirstWhoseAudioComesLast) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    auto release = std::make_shared<std::atomic<bool>>(false);
    server.Handle("GET", kSpeechPath, [release](const RecordedRequest& r, TestConnection& c) {
        const bool first = r.query.find("tex=%41%0D%0A&") != std::string::npos;
        for (int i = 0; first && i < 500 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Send(OkAnswer(first ? "mp3-A" : "mp3-B"));
    });
    SpeechQueue.Set("A\r\n");
    std::thread first(SpeakQueuedAlerts);
    ASSERT_TRUE(server.WaitForRequests(1));
    SpeechQueue.Update([](std::string& q) { q += "B\r\n"; });
    std::thread second(SpeakQueuedAlerts);
    second.join();
    *release = true;
    first.join();
    EXPECT_EQ(SpeechQueue.Get(), "");
    ASSERT_TRUE(PumpUntil([&] { return player.queued.size() == 2; }));
    EXPECT_EQ(player.queued[0].second, "mp3-A");
    EXPECT_EQ(player.queued[1].second, "mp3-B");
}

// A backend that remembers what it was asked to play; the test ends each playback.
class FakeBackend : public AudioBackend {
  public:
    void Start(const std::string& path, std::function<void()> done) override {
        started.push_back(path);
        finish = std::move(done);
    }
    std::vector<std::string> started;
    std::function<void()> finish;
};

TEST(SpeechPlayer, PlaysOneFileAfterAnotherAndRemovesEach) {
    InitKit();
    TempFolder folder;
    folder.Write("a.mp3", "a");
    folder.Write("b.mp3", "b");
    auto backend = std::make_unique<FakeBackend>();
    FakeBackend* fake = backend.get();
    QueuedAudioPlayer player(std::move(backend));
    player.Enqueue(folder.File("a.mp3"));
    player.Enqueue(folder.File("b.mp3"));
    EXPECT_EQ(fake->started, (std::vector<std::string>{folder.File("a.mp3")}));
    fake->finish();
    EXPECT_FALSE(folder.Has("a.mp3"));
    EXPECT_TRUE(folder.Has("b.mp3"));
    EXPECT_EQ(fake->started.size(), 2u);
    EXPECT_EQ(fake->started[1], folder.File("b.mp3"));
    fake->finish();
    EXPECT_FALSE(folder.Has("b.mp3"));
    EXPECT_FALSE(player.Playing());
}

TEST(SpeechPlayer, QtMultimediaEndsEvenWithoutSound) {
    InitKit();
    TempFolder folder;
    folder.Write("broken.mp3", "this is no audio");
    bool done = false;
    auto backend = MakeMultimediaBackend();
    backend->Start(folder.File("broken.mp3"), [&] { done = true; });
    EXPECT_TRUE(PumpUntil([&] { return done; }, 20000));
}

TEST(SpeechPlayer, TheRecordedMp3Decodes) {
    QAudioDecoder decoder;
    if (!decoder.isSupported()) GTEST_SKIP() << "no audio decoder on this machine";
    bool finished = false;
    int buffers = 0;
    QAudioDecoder::Error error = QAudioDecoder::NoError;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        decoder.read();
        ++buffers;
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { finished = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error),
                     [&](QAudioDecoder::Error e) {
                         error = e;
                         finished = true;
                     });
    decoder.setSource(QUrl::fromLocalFile(QString::fromStdString(FixturePath("quelline/speech.mp3"))));
    decoder.start();
    ASSERT_TRUE(PumpUntil([&] { return finished; }, 20000));
    EXPECT_EQ(error, QAudioDecoder::NoError);
    EXPECT_GT(buffers, 0);
}

}  // namespace
