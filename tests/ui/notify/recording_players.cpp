/*
 * Replaces sound with bookkeeping: a player made by the factory adds one shared record to the
 * common list when asked to play, and keeps the end callback there. A test fires that callback to
 * let the notifier go on. The record outlives its player, whose destructor only marks it as no
 * longer alive. RecordingPlayers must outlive the players, which hold references into it.
 */
#include "tests/ui/notify/recording_players.h"

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>
#include <utility>

namespace prv::test {
namespace {

class RecordingPlayer final : public WavePlayer {
public:
    RecordingPlayer(std::vector<std::shared_ptr<RecordingPlayers::Play>>& plays,
                    const std::set<QString>& unplayable)
        : plays_(plays), unplayable_(unplayable) {}
    ~RecordingPlayer() override {
        if (play_) play_->alive = false;
    }

    void play(const QString& file, std::function<void()> ended) override {
        if (play_) throw std::logic_error("a wave player plays one file");
        play_ = std::make_shared<RecordingPlayers::Play>();
        play_->file = file;
        play_->ended = std::move(ended);
        plays_.push_back(play_);
        // The callback is taken out before the call, so it runs at most once and survives the
        // player being freed meanwhile.
        if (unplayable_.count(file) != 0) std::exchange(play_->ended, nullptr)();
    }

private:
    std::vector<std::shared_ptr<RecordingPlayers::Play>>& plays_;
    const std::set<QString>& unplayable_;
    std::shared_ptr<RecordingPlayers::Play> play_;
};

}  // namespace

void settle() {
    // Several rounds, since handling one event may queue another.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

WavePlayerFactory RecordingPlayers::factory() {
    return [this] { return std::make_unique<RecordingPlayer>(plays_, unplayable); };
}

std::vector<QString> RecordingPlayers::sounding() const {
    std::vector<QString> files;
    for (const auto& play : plays_) {
        if (play->alive) files.push_back(play->file);
    }
    return files;
}

void RecordingPlayers::end(const QString& file) {
    for (const auto& play : plays_) {
        if (play->alive && play->file == file && play->ended) {
            std::exchange(play->ended, nullptr)();
            settle();
            // Leaves the loop at once, as the callback may have grown plays_ and made its
            // iterators invalid.
            return;
        }
    }
    throw std::logic_error("no sound playing: " + file.toStdString());
}

std::vector<QString> RecordingPlayers::playAll() {
    settle();
    std::vector<QString> files;
    // By index, with the size read anew, because ending one sound may append the next.
    for (std::size_t i = 0; i < plays_.size(); ++i) {
        files.push_back(plays_[i]->file);
        if (plays_[i]->alive && plays_[i]->ended) {
            std::exchange(plays_[i]->ended, nullptr)();
            settle();
        }
    }
    return files;
}

}  // namespace prv::test
