#include "ui/notify/media_players.h"

#include <QObject>
#include <QTimer>

#include "platform/modules/program_module.h"
#include "platform/paths/program_paths.h"

namespace prv {
namespace {

// Opened once a run and never closed: the libraries it brings keep threads
// and state of their own.
ProgramModule& mediaModule() {
    static ProgramModule module(executableDirectory(), kMediaModuleFile);
    return module;
}

// Without the module a sound ends at once, as one that cannot be played.
class SilentWavePlayer final : public WavePlayer {
public:
    void play(const QString&, std::function<void()> ended) override {
        QTimer::singleShot(0, &alive_, [ended = std::move(ended)] { ended(); });
    }

private:
    QObject alive_;  // nothing is told once the player is gone
};

}  // namespace

std::unique_ptr<WavePlayer> makeMediaWavePlayer() {
    if (auto make = moduleFunction<NewWavePlayerFunction>(mediaModule(), kNewWavePlayerExport))
        return std::unique_ptr<WavePlayer>(make());
    return std::make_unique<SilentWavePlayer>();
}

std::unique_ptr<ClipPlayer> newClipPlayer(QWidget* parent) {
    auto make = moduleFunction<NewClipPlayerFunction>(mediaModule(), kNewClipPlayerExport);
    return make ? std::unique_ptr<ClipPlayer>(make(parent)) : nullptr;
}

}  // namespace prv
