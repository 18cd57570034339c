#pragma once
// Carries out what completion decided to announce: program starts, the
// beep, the header window, the sound queue, the video clip and the message
// window. Runs on the user-interface thread.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/main_window_sink.h"
#include "core/ports/translator.h"
#include "core/settings/settings_model.h"
#include "ui/notify/wave_player.h"

class QWidget;

namespace prv {

class WindowLanguage;

// What the notifications need of the main window.
class NotificationHost {
public:
    virtual ~NotificationHost() = default;
    virtual void acknowledge() = 0;     // Acknowledge
    virtual void showHeadersWin() = 0;  // ShowHeadersWin
};

class Notifier : public QObject {
    Q_OBJECT
public:
    Notifier(NotificationHost& host, const SettingsModel& model, Translator& tr,
             WindowLanguage* language, QWidget* owner);
    ~Notifier() override;

    // NotifyAtCompletion, and the repetition (a plan with only beep or sounds).
    void carryOut(const NotificationPlan& plan);

    void beep();
    // One run of the sound thread over its own copy of the names.
    void playSounds(std::vector<std::string> names);
    // PlayIt / StopVideo.
    void playVideo(const std::string& file);
    void stopVideo();
    bool videoPlaying() const;
    // The message window TfrmNotif.
    void showMessage(const std::string& text);

    // How each sound run plays its files (Qt Multimedia unless replaced).
    void setWavePlayerFactory(WavePlayerFactory makePlayer);
    // How the beep sounds and how programs start (the system's unless replaced).
    void setBeep(std::function<void()> beep);
    void setProgramStarter(std::function<void(std::string_view command)> start);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
