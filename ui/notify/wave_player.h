#pragma once
// Plays one wave file and says when it has ended. A sound run makes one for
// each file and frees it after, so no player lives while nothing sounds.
#include <QString>
#include <functional>
#include <memory>

namespace prv {

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // `ended` runs once, on the user-interface thread, when the file has been
    // played to its end or could not be played. It may run inside the player's
    // own signals, so free the player later. Destroying the player stops it.
    virtual void play(const QString& file, std::function<void()> ended) = 0;
};

using WavePlayerFactory = std::function<std::unique_ptr<WavePlayer>()>;

// Qt Multimedia on the default audio output, from the media module (see
// media_players.h); without the module, a player that ends at once. Without
// an audio device the back end plays into a null sink in real time; a clip
// that never reports its end still ends a little after its length.
std::unique_ptr<WavePlayer> makeMediaWavePlayer();

}  // namespace prv
