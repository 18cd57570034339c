#pragma once
// Wave players that only record: which file each was asked to play, whether
// it still lives, and a way to end it as a finished sound would.
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/wait_until.h"
#include "ui/notify/wave_player.h"

namespace prv::test {

class RecordingPlayers {
public:
    struct Play {
        QString file;
        std::function<void()> ended;
        bool alive = true;  // the player has not been freed
    };

    WavePlayerFactory factory();

    // Files whose player reports the end at once, inside play(), as one that
    // cannot be opened may.
    std::set<QString> unplayable;

    const std::vector<std::shared_ptr<Play>>& plays() const { return plays_; }
    // Files of the players still alive, oldest first.
    std::vector<QString> sounding() const;
    // Ends the oldest live play of `file` and lets its run go on.
    void end(const QString& file);
    // Ends every sound in turn until nothing sounds; the files played, in order.
    std::vector<QString> playAll();

private:
    std::vector<std::shared_ptr<Play>> plays_;
};

// Runs what the event loop has queued: zero timers and deferred deletes.
void settle();


}  // namespace prv::test
