#pragma once
// The video clip player: PlayIt, StopVideo and the player's notification
// MediaPlayerClick. The clip shows in a small window "MediaPlayerAVI" that
// exists only while a clip is open.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace prv {

class ClipPlayer;

enum class VideoState { None = 0, Opened = 1, Playing = 2 };

class VideoClip : public QObject {
    Q_OBJECT
public:
    // `loop` reads bLoopAvi when a clip ends; `acknowledge` is Acknowledge.
    VideoClip(std::function<bool()> loop, std::function<void()> acknowledge, QWidget* owner);
    ~VideoClip() override;

    void playIt(const std::string& file);  // PlayIt
    void stopVideo();                      // StopVideo
    VideoState state() const { return state_; }
    QWidget* window() const;  // the player window while one exists

private:
    void mediaPlayerClick();  // the clip has played to its end
    void closePlayer();
    void windowClosed();

    std::function<bool()> loop_;
    std::function<void()> acknowledge_;
    QPointer<QWidget> owner_;
    VideoState state_ = VideoState::None;
    QPointer<QWidget> window_;
    QPointer<QObject> closeWatch_;  // tells when the user closes the window
    std::unique_ptr<ClipPlayer> player_;  // the window's, from the media module
};

}  // namespace prv
