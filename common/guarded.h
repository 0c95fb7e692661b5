#pragma once
// A value shared between threads that is only ever read or replaced as a whole.
//
//   Guarded<std::string> day;
//   day.Set("2024-05-10");                    // replace
//   std::string d = day.Get();                // a copy of one whole value
//   day.Update([](std::string& v) { ... });   // read-modify-write in one step
//   day.Read([](const std::string& v) { return v.size(); });  // look without copying
//
// The callbacks of Update and Read run under the lock: keep them short and never call back into the
// same value from them.
#include <mutex>
#include <type_traits>
#include <utility>

template <typename T>
class Guarded {
  public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }

    void Set(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = std::move(value);
    }

    // Replaces the value and hands back the old one.
    T Exchange(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(value_, value);
        return value;
    }

    // Calls fn(T&) under the lock and returns its result.
    template <typename Fn>
    auto Update(Fn&& fn) -> std::invoke_result_t<Fn, T&> {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::forward<Fn>(fn)(value_);
    }

    // Calls fn(const T&) under the lock and returns its result.
    template <typename Fn>
    auto Read(Fn&& fn) const -> std::invoke_result_t<Fn, const T&> {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::forward<Fn>(fn)(value_);
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};
