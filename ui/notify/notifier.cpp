/*
 * Turns a notification plan into effects. carryOut() goes through the parts of the plan in a fixed
 * order and hands them to the program starter, the beep, the host, a sound run, the video clip and
 * the message window. What the user answers in the message window goes back to the host or starts
 * the e-mail program. The settings are read through the model when they are needed, so later
 * changes take effect.
 */
#include "ui/notify/notifier.h"

#include <QApplication>
#include <QPointer>

#include "widgets/common/display_text.h"
#include "ui/notify/sound_run.h"
#include "ui/notify/start_program.h"
#include "ui/notify/tfrm_notif.h"
#include "ui/notify/video_clip.h"
#include "ui/notify/wave_player.h"

#ifdef PRV_HAVE_WINDOW_LANGUAGE
#include "widgets/language/window_language.h"
#endif

namespace prv {

// Keeps references to the host and the model, which must outlive it. The callbacks capture its
// address, so it has to stay where it was made.
class Notifier::Impl {
public:
    Impl(Notifier& self, NotificationHost& host, const SettingsModel& model,
         WindowLanguage* language, QWidget* owner)
        : self_(self),
          host_(host),
          model_(model),
          language_(language),
          owner_(owner),
          video_([this] { return model_.settings.bLoopAvi != 0; }, [this] { host_.acknowledge(); },
                 owner),
          makePlayer_(makeMediaWavePlayer),
          beep_([] { QApplication::beep(); }),
          startProgram_([](std::string_view command) { startEmailProgram(command); }) {}

    void showMessage(const std::string& text) {
        // Made at the first message and used again for later ones. If the window has been deleted
        // meanwhile, the QPointer is null and a new one is made.
        if (!message_) {
            message_ = new TfrmNotif(owner_);
            adoptLanguage(*message_);
            QObject::connect(message_, &TfrmNotif::acknowledged, &self_, [this] { host_.acknowledge(); });
            QObject::connect(message_, &TfrmNotif::emailProgramRequested, &self_,
                             [this] { startProgram_(model_.settings.sEmailProg.view()); });
            // Centred once its texts are in the chosen language.
            message_->centreOnScreen();
        }
        message_->showText(displayText(text));
    }

    // Does nothing without a language object or in a build without window languages.
    void adoptLanguage([[maybe_unused]] QWidget& window) {
#ifdef PRV_HAVE_WINDOW_LANGUAGE
        if (language_) language_->adopt(window);
#endif
    }

    Notifier& self_;
    NotificationHost& host_;
    const SettingsModel& model_;
    WindowLanguage* language_;
    QPointer<QWidget> owner_;
    VideoClip video_;
    WavePlayerFactory makePlayer_;
    std::function<void()> beep_;
    std::function<void(std::string_view)> startProgram_;
    QPointer<TfrmNotif> message_;
};

Notifier::Notifier(NotificationHost& host, const SettingsModel& model, Translator& /*tr*/,
                   WindowLanguage* language, QWidget* owner)
    : impl_(std::make_unique<Impl>(*this, host, model, language, owner)) {}

Notifier::~Notifier() {
    // Deleted while Impl still exists, since the window's connections call into it. If the window
    // has already gone, the pointer is null and the delete has no effect.
    delete impl_->message_;
}

void Notifier::carryOut(const NotificationPlan& plan) {
    // Program starts from completion neither stop the video nor hide the window.
    for (const std::string& command : plan.programsToStart) impl_->startProgram_(command);
    if (plan.beep) beep();
    if (plan.showHeaderWindow) impl_->host_.showHeadersWin();
    if (!plan.soundQueue.empty()) playSounds(plan.soundQueue);
    if (!plan.video.empty()) playVideo(plan.video);
    if (!plan.messageText.empty()) showMessage(plan.messageText);
}

void Notifier::beep() {
    impl_->beep_();
}

void Notifier::playSounds(std::vector<std::string> names) {
    if (names.empty()) return;
    // The run deletes itself after its last sound, or goes with this object as its parent. It
    // holds its own copy of the factory, so setWavePlayerFactory() affects later runs only.
    SoundRun::start(std::move(names), impl_->makePlayer_, this);
}

void Notifier::playVideo(const std::string& file) {
    impl_->video_.playIt(file);
}

void Notifier::stopVideo() {
    impl_->video_.stopVideo();
}

bool Notifier::videoPlaying() const {
    return impl_->video_.state() == VideoState::Playing;
}

void Notifier::showMessage(const std::string& text) {
    impl_->showMessage(text);
}

void Notifier::setWavePlayerFactory(WavePlayerFactory makePlayer) {
    impl_->makePlayer_ = std::move(makePlayer);
}

void Notifier::setBeep(std::function<void()> beep) {
    impl_->beep_ = std::move(beep);
}

void Notifier::setProgramStarter(std::function<void(std::string_view command)> start) {
    impl_->startProgram_ = std::move(start);
}

}  // namespace prv
