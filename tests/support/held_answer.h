#pragma once
// An answer of the test server held back until the test lets it go: the first trigger's answer of a
// view can then come after a second trigger's.
//
//     HeldAnswer held;
//     server_.Handle("GET", path, held.Handler(OkAnswer(body), 1, OkAnswer(laterBody)));
//     ... press the first trigger, wait until held.Seen() == 1, press the second, wait for its answer ...
//     held.Release();
//
// Which requests are held is decided when they reach the handler, in the order they reach it. The server
// records a request before its handler runs, so its count (WaitForRequests) says nothing about which one
// was held: on a busy machine the second trigger's request can reach the handler first. Wait on Seen()
// before pressing the next trigger, or hold by request (a route with the first request's own query).
//
// The handler's state is shared with the server's threads, so a test that ends early (and releases the
// answers in the destructor) leaves them nothing dangling.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "support/test_server.h"

class HeldAnswer {
  public:
    HeldAnswer() = default;
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;
    ~HeldAnswer() { Release(); }

    // Answers `answer` to the first `held` requests it gets, each held until Release() (at most 10 s), and
    // `later` (`answer` when not given) at once to the requests after them.
    TestHandler Handler(CannedAnswer answer, int held = 1 << 30, std::optional<CannedAnswer> later = {}) {
        return [state = state_, answer = std::move(answer), held, later = std::move(later)](
                   const RecordedRequest&, TestConnection& c) {
            std::unique_lock lock(state->m);
            const bool holding = ++state->seen <= held;
            if (holding) state->cv.wait_for(lock, std::chrono::seconds(10), [&] { return state->released; });
            lock.unlock();  // before answering: the test may end as soon as the answer is in
            c.Send(holding || !later ? answer : *later);
        };
    }
    // Requests that have reached the handler so far (held or not).
    int Seen() const {
        std::lock_guard lock(state_->m);
        return state_->seen;
    }
    // Lets every held request (and every later one) be answered.
    void Release() {
        {
            std::lock_guard lock(state_->m);
            state_->released = true;
        }
        state_->cv.notify_all();
    }

  private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
        int seen = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
