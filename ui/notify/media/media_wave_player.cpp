// The wave player of the media module: Qt Multimedia on the default audio
// output.
#include "ui/notify/wave_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace prv {
namespace {

// Time allowed for opening a file, and past a clip's length for its end to arrive.
constexpr int kOpenAllowanceMs = 10000;
constexpr int kEndAllowanceMs = 3000;

// Reports one end for a file, whether it played out, could not be played or ran past its time.
// play() adds its connections at each call; SoundRun makes a new player for each file.
class MediaWavePlayer final : public WavePlayer {
public:
    void play(const QString& file, std::function<void()> ended) override {
        ended_ = std::move(ended);
        player_.setAudioOutput(&output_);
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, &guard_, [this] { finish(); });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &guard_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia ||
                                 status == QMediaPlayer::InvalidMedia) {
                                 finish();
                             }
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &guard_, [this] { finish(); });
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &guard_, [this](qint64 ms) {
            // A known length replaces the opening limit: a clip of 5000 ms gets 8000 ms. The cap
            // of one day is applied in 64 bits, so neither the cast nor the sum can overflow.
            if (ms > 0) guard_.start(static_cast<int>(std::min<qint64>(ms, 24LL * 3600 * 1000)) +
                                     kEndAllowanceMs);
        });
        // Started before setSource(), so that a length reported from inside that call is not
        // overwritten by the opening limit.
        guard_.start(kOpenAllowanceMs);
        player_.setSource(QUrl::fromLocalFile(file));
        player_.play();
    }

private:
    void finish() {
        guard_.stop();
        // Emptied before the call, so an error followed by InvalidMedia is told once.
        if (auto ended = std::exchange(ended_, nullptr)) ended();
    }

    QAudioOutput output_;
    QMediaPlayer player_;
    // Declared after player_ and so destroyed before it: as the context of the connections it
    // takes them along, and the dying player cannot reach finish().
    QTimer guard_;
    std::function<void()> ended_;
};

}  // namespace
}  // namespace prv

extern "C" __attribute__((visibility("default"))) prv::WavePlayer* prv_new_wave_player_v1() {
    return new prv::MediaWavePlayer();
}
