#include "ui/notify/sound_run.h"

#include <QTimer>

#include "core/text/text_match.h"
#include "ui/notify/file_names.h"

namespace prv {

SoundRun* SoundRun::start(std::vector<std::string> names, const WavePlayerFactory& makePlayer,
                          QObject* parent) {
    auto* run = new SoundRun(std::move(names), makePlayer, parent);
    run->playNext();
    return run;
}

SoundRun::SoundRun(std::vector<std::string> names, WavePlayerFactory makePlayer, QObject* parent)
    : QObject(parent), names_(std::move(names)), makePlayer_(std::move(makePlayer)) {}

void SoundRun::playNext() {
    player_.reset();
    while (next_ < names_.size()) {
        const std::string name = trimBlanks(names_[next_++]);
        const QString file = localFileName(unquotedName(name));
        if (!isExistingFile(file)) continue;  // a missing sound is skipped silently
        player_ = makePlayer_();
        // The player may report its end from inside its own signals: free it
        // from the event loop.
        player_->play(file, [this] { QTimer::singleShot(0, this, &SoundRun::playNext); });
        return;
    }
    emit finished();
    deleteLater();
}

}  // namespace prv
