// The clip player of the media module: Qt Multimedia into a video widget.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>
#include <functional>

#include "ui/notify/media_players.h"

namespace prv {
namespace {

// The widget and the player are children of the window passed in, which may delete them before
// this object goes; the QPointers are then null. The audio output belongs to the player and goes
// with it.
class MediaClipPlayer final : public ClipPlayer {
public:
    explicit MediaClipPlayer(QWidget* parent)
        : display_(new QVideoWidget(parent)), player_(new QMediaPlayer(parent)), output_(new QAudioOutput(player_)) {
        player_->setObjectName(QStringLiteral("MediaPlayerAVIPlayer"));
        player_->setAudioOutput(output_);
        player_->setVideoOutput(display_.data());
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_, [this](QMediaPlayer::MediaStatus status) {
            // ended_ is empty after stop(), so a late status does nothing.
            if (status != QMediaPlayer::EndOfMedia || !ended_) return;
            // A copy: the call may stop the player, which lets go of ended_.
            const std::function<void()> ended = ended_;
            ended();
        });
        QObject::connect(player_, &QMediaPlayer::hasVideoChanged, player_, [this](bool has) {
            if (!has || !hasPictures_) return;
            const std::function<void()> hasPictures = hasPictures_;
            hasPictures();
        });
    }

    ~MediaClipPlayer() override {
        // Both belong to the window too, which may have gone first.
        if (player_) {
            // Detached first, so that the player holds no widget while it is destroyed. Deleting
            // it also ends the connections whose lambdas use this object; the widget is left to
            // its parent.
            player_->setVideoOutput(nullptr);
            delete player_.data();
        }
    }

    QWidget* display() override { return display_; }

    void play(const QString& file, std::function<void()> ended, std::function<void()> hasPictures) override {
        if (!player_) return;
        // The old clip's callbacks go before stop(), so that a signal raised by stopping cannot
        // reach them. The new ones are in place before setSource(), which may already raise
        // signals.
        ended_ = nullptr;
        hasPictures_ = nullptr;
        player_->stop();
        ended_ = std::move(ended);
        hasPictures_ = std::move(hasPictures);
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }

    void playFromStart() override {
        if (!player_) return;
        // The callbacks stay set, so the next end of the clip runs ended_ again.
        player_->setPosition(0);
        player_->play();
    }

    void stop() override {
        ended_ = nullptr;
        hasPictures_ = nullptr;
        if (player_) player_->stop();
    }

private:
    QPointer<QVideoWidget> display_;
    QPointer<QMediaPlayer> player_;
    QAudioOutput* output_;
    std::function<void()> ended_;
    std::function<void()> hasPictures_;
};

}  // namespace
}  // namespace prv

// C linkage keeps the name unmangled for the lookup by kNewClipPlayerExport; newClipPlayer() takes
// ownership of the result.
extern "C" __attribute__((visibility("default"))) prv::ClipPlayer* prv_new_clip_player_v1(QWidget* parent) {
    return new prv::MediaClipPlayer(parent);
}
