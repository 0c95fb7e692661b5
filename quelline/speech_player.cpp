#include "quelline/speech_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "common/file_bytes.h"
#include "common/kit/kit.h"

QueuedAudioPlayer::QueuedAudioPlayer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

QueuedAudioPlayer::~QueuedAudioPlayer() {
    *alive_ = false;
}

void QueuedAudioPlayer::Enqueue(const std::string& path) {
    CheckWindowThread("QueuedAudioPlayer::Enqueue");
    queue_.push_back(path);
    if (!playing_) PlayNext();
}

void QueuedAudioPlayer::PlayNext() {
    if (queue_.empty()) {
        playing_ = false;
        return;
    }
    playing_ = true;
    const std::string path = queue_.front();
    queue_.pop_front();
    backend_->Start(path, [this, alive = alive_, path] {
        if (!*alive) return;
        // Another worker may have written the same audio again meanwhile: keep the file for it.
        if (std::find(queue_.begin(), queue_.end(), path) == queue_.end()) {
            std::error_code ignored;
            std::filesystem::remove(PathFromUtf8(path), ignored);
        }
        PlayNext();
    });
}

namespace {

class MultimediaBackend : public AudioBackend {
  public:
    void Start(const std::string& path, std::function<void()> done) override {
        auto* player = new QMediaPlayer;
        auto* output = new QAudioOutput(player);
        player->setAudioOutput(output);
        auto finished = std::make_shared<bool>(false);
        auto finish = [player, finished, done] {
            if (*finished) return;
            *finished = true;
            player->stop();
            player->deleteLater();
            done();
        };
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [finish](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                                 finish();
                         });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [finish](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError) finish();
                         });
        // A spoken alert lasts seconds: a playback that neither ends nor fails within a minute (a sound
        // system that never answers) is given up, so the files after it still play.
        QTimer::singleShot(60000, player, finish);
        player->setSource(QUrl::fromLocalFile(ToQ(path)));
        player->play();
    }
};

AudioPlayer* testPlayer = nullptr;

}  // namespace

std::unique_ptr<AudioBackend> MakeMultimediaBackend() {
    return std::make_unique<MultimediaBackend>();
}

AudioPlayer& SpeechPlayer() {
    if (testPlayer) return *testPlayer;
    static QueuedAudioPlayer player(MakeMultimediaBackend());
    return player;
}

void SetSpeechPlayer(AudioPlayer* player) {
    testPlayer = player;
}
