#include "ui/notify/video_clip.h"

#include <QAudioOutput>
#include <QEvent>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <QWidget>

#include "ui/notify/file_names.h"

namespace prv {

namespace {

// Closing the player window is the user stopping the clip.
class CloseWatch final : public QObject {
public:
    CloseWatch(QObject* parent, std::function<void()> closed)
        : QObject(parent), closed_(std::move(closed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) closed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> closed_;
};

}  // namespace

VideoClip::VideoClip(std::function<bool()> loop, std::function<void()> acknowledge, QWidget* owner)
    : loop_(std::move(loop)), acknowledge_(std::move(acknowledge)), owner_(owner) {}

VideoClip::~VideoClip() {
    if (player_) player_->setVideoOutput(nullptr);
    delete player_;
    delete window_;
}

QWidget* VideoClip::window() const {
    return window_;
}

void VideoClip::playIt(const std::string& file) {
    if (file.empty()) return;
    const QString path = localFileName(unquotedName(file));
    if (!isExistingFile(path)) return;

    if (state_ != VideoState::None && player_) {
        // The clip is stopped and replaced; its window is reused.
        player_->disconnect(this);
        player_->stop();
        player_->setVideoOutput(nullptr);
        player_->deleteLater();  // its audio output with it
    }
    if (!window_) {
        window_ = new QWidget(owner_, Qt::Window);
        window_->setObjectName(QStringLiteral("MediaPlayerAVI"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        display_ = new QVideoWidget(window_);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(display_);
        window_->resize(320, 240);
        closeWatch_ = new CloseWatch(window_, [this] { windowClosed(); });
        window_->installEventFilter(closeWatch_);
    }
    window_->setWindowTitle(QFileInfo(path).fileName());

    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(player_);
    player_->setAudioOutput(output_);
    player_->setVideoOutput(display_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) mediaPlayerClick();
    });
    // A clip with pictures shows its window once it is open; a failed open
    // shows nothing and leaves the state as it is.
    connect(player_, &QMediaPlayer::hasVideoChanged, this, [this](bool hasVideo) {
        if (hasVideo && window_) window_->show();
    });
    player_->setSource(QUrl::fromLocalFile(path));
    state_ = VideoState::Opened;
    player_->play();
    state_ = VideoState::Playing;
}

void VideoClip::stopVideo() {
    if (state_ != VideoState::Playing) return;
    state_ = VideoState::None;
    closePlayer();
}

void VideoClip::mediaPlayerClick() {
    if (loop_()) {
        player_->setPosition(0);
        player_->play();
        return;
    }
    acknowledge_();
    closePlayer();
    state_ = VideoState::None;
}

void VideoClip::closePlayer() {
    if (player_) {
        // Called from the player's own signal: it goes once that returns.
        player_->disconnect(this);
        player_->stop();
        player_->setVideoOutput(nullptr);
        player_->deleteLater();
        player_ = nullptr;
        output_ = nullptr;
    }
    if (window_) {
        delete closeWatch_;  // hiding it is no closing by the user
        window_->hide();
        window_->deleteLater();
        window_ = nullptr;
        display_ = nullptr;
    }
}

void VideoClip::windowClosed() {
    // The window frees itself on closing; only the player is left to close.
    // The user stopped the clip short of its end: that is a reaction to the
    // mail, as the end of the clip is.
    window_ = nullptr;
    display_ = nullptr;
    stopVideo();
    acknowledge_();
}

}  // namespace prv
