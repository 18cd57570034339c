#pragma once
// One run of the sound thread: the names in order, each played to its end
// before the next. A run owns its copy of the names and its player, so a
// later run never disturbs it. It frees itself after the last name.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "ui/notify/wave_player.h"

namespace prv {

class SoundRun : public QObject {
    Q_OBJECT
public:
    // Starts at once; the run lives as a child of `parent` until it is done.
    static SoundRun* start(std::vector<std::string> names, const WavePlayerFactory& makePlayer,
                           QObject* parent);

signals:
    void finished();

private:
    SoundRun(std::vector<std::string> names, WavePlayerFactory makePlayer, QObject* parent);
    void playNext();

    std::vector<std::string> names_;
    std::size_t next_ = 0;
    WavePlayerFactory makePlayer_;
    std::unique_ptr<WavePlayer> player_;
};

}  // namespace prv
