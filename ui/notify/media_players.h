#pragma once
// The players of sounds and clips come from a module of their own
// (libprvmedia.so in the program directory), opened the first time a sound
// or a clip plays: the multimedia libraries, their codecs and the sound
// server's client are never loaded into a program that only waits for mail.
#include <QString>
#include <functional>
#include <memory>

#include "ui/notify/wave_player.h"

class QWidget;

namespace prv {

// One clip at a time, played into a widget of the player's own.
class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;
    // Where the pictures show; a child of the parent the player was made for.
    virtual QWidget* display() = 0;
    // Stops what plays and plays the file. `ended` runs when the clip has
    // played to its end, `hasPictures` once pictures are there to show;
    // both on the user-interface thread, possibly inside the player's own
    // signals (free the player later, not there).
    virtual void play(const QString& file, std::function<void()> ended, std::function<void()> hasPictures) = 0;
    // The same clip again from its start.
    virtual void playFromStart() = 0;
    virtual void stop() = 0;
};

inline constexpr char kMediaModuleFile[] = "libprvmedia.so";
// The exports; their names change with the interfaces, so that a module of
// another build is refused rather than called.
inline constexpr char kNewWavePlayerExport[] = "prv_new_wave_player_v1";
inline constexpr char kNewClipPlayerExport[] = "prv_new_clip_player_v1";
extern "C" {
using NewWavePlayerFunction = WavePlayer* (*)();
using NewClipPlayerFunction = ClipPlayer* (*)(QWidget* parent);
}

// A player for the clip window `parent`; nothing when the module cannot be
// opened (it is tried once a run, from the program directory).
std::unique_ptr<ClipPlayer> newClipPlayer(QWidget* parent);

}  // namespace prv
