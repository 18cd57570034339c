#include "ui/notify/video_clip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/notify/file_names.h"
#include "ui/notify/media_players.h"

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
    player_.reset();
    delete window_;
}

QWidget* VideoClip::window() const {
    return window_;
}

void VideoClip::playIt(const std::string& file) {
    if (file.empty()) return;
    const QString path = localFileName(unquotedName(file));
    if (!isExistingFile(path)) return;

    // A clip that plays is stopped and replaced; its window is reused.
    if (state_ != VideoState::None && player_) player_->stop();
    if (!window_) {
        window_ = new QWidget(owner_, Qt::Window);
        window_->setObjectName(QStringLiteral("MediaPlayerAVI"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        player_ = newClipPlayer(window_);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        if (player_) layout->addWidget(player_->display());
        window_->resize(320, 240);
        closeWatch_ = new CloseWatch(window_, [this] { windowClosed(); });
        window_->installEventFilter(closeWatch_);
    }
    window_->setWindowTitle(QFileInfo(path).fileName());

    state_ = VideoState::Opened;
    // A clip with pictures shows its window once it is open; a failed open
    // (no media module either) shows nothing and leaves the state as it is.
    if (player_) {
        player_->play(path, [this] { mediaPlayerClick(); }, [this] {
            if (window_) window_->show();
        });
    }
    state_ = VideoState::Playing;
}

void VideoClip::stopVideo() {
    if (state_ != VideoState::Playing) return;
    state_ = VideoState::None;
    closePlayer();
}

void VideoClip::mediaPlayerClick() {
    if (loop_()) {
        player_->playFromStart();
        return;
    }
    acknowledge_();
    closePlayer();
    state_ = VideoState::None;
}

void VideoClip::closePlayer() {
    if (player_) {
        // Called from the player's own signal: it goes once that returns.
        player_->stop();
        std::shared_ptr<ClipPlayer> done(player_.release());
        QTimer::singleShot(0, QCoreApplication::instance(), [done] {});
    }
    if (window_) {
        delete closeWatch_;  // hiding it is no closing by the user
        window_->hide();
        window_->deleteLater();
        window_ = nullptr;
    }
}

void VideoClip::windowClosed() {
    // The window frees itself on closing; only the player is left to close.
    // The user stopped the clip short of its end: that is a reaction to the
    // mail, as the end of the clip is.
    window_ = nullptr;
    stopVideo();
    acknowledge_();
}

}  // namespace prv
