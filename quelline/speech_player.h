#pragma once
// Playing the spoken alerts: one file after another, on the window thread.
//
// The speech worker writes an MP3 file and hands its path to SpeechPlayer() on the window thread. The
// player plays the files in the order they came; when a file has played, or could not be played (no
// audio device, no decoder, a broken file), its player is released and the file removed.
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QObject;

// The program's player (window thread only).
class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;
    // Plays `path` after the files queued before it; the file is removed when it is done.
    virtual void Enqueue(const std::string& path) = 0;
};

// What plays one file: Start() begins it and calls `done` on the window thread when it has ended or
// failed (exactly once).
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Start(const std::string& path, std::function<void()> done) = 0;
};

// The queue over a backend: one file at a time, each removed after it is done (unless the same file
// is queued again).
class QueuedAudioPlayer : public AudioPlayer {
  public:
    explicit QueuedAudioPlayer(std::unique_ptr<AudioBackend> backend);
    ~QueuedAudioPlayer() override;
    void Enqueue(const std::string& path) override;
    bool Playing() const { return playing_; }
    std::size_t Waiting() const { return queue_.size(); }

  private:
    void PlayNext();
    std::unique_ptr<AudioBackend> backend_;
    std::deque<std::string> queue_;
    bool playing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Qt Multimedia: a QMediaPlayer with a QAudioOutput made for each file and released after it.
std::unique_ptr<AudioBackend> MakeMultimediaBackend();

// The program's player: the one set by SetSpeechPlayer, else a queue over Qt Multimedia.
AudioPlayer& SpeechPlayer();
// Tests: plays through `player` (not owned) from now on; nullptr goes back to the program's own.
void SetSpeechPlayer(AudioPlayer* player);
