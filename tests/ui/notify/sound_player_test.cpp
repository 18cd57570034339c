// The Qt Multimedia wave player on this machine's audio back end. There may
// be no sound card: what counts is that the end, or the failure to play,
// is reported once and nothing crashes or hangs.
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/ui/notify/media_files.h"
#include "tests/ui/notify/recording_players.h"
#include "ui/notify/wave_player.h"

namespace prv::test {
namespace {

TEST(MediaWavePlayer, ReportsTheEndOfAWaveFileOnce) {
    TempDir dir("prv-wave");
    const std::string wave = dir.file("ding.wav");
    writePcmWave(wave, 200);
    for (int round = 0; round < 2; ++round) {  // a second player after the first is freed
        SCOPED_TRACE(round);
        std::unique_ptr<WavePlayer> player = makeMediaWavePlayer();
        int ended = 0;
        player->play(QString::fromStdString(wave), [&] { ++ended; });
        ASSERT_TRUE(waitUntil([&] { return ended > 0; }));
        settle();
        EXPECT_EQ(ended, 1);
        player.reset();
        settle();
    }
}

TEST(MediaWavePlayer, ReportsTheEndOfAFileItCannotPlay) {
    TempDir dir("prv-wave");
    const std::string bad = dir.file("bad.wav");
    std::ofstream(bad) << "RIFF, but no wave in it";
    std::unique_ptr<WavePlayer> player = makeMediaWavePlayer();
    int ended = 0;
    player->play(QString::fromStdString(bad), [&] { ++ended; });
    ASSERT_TRUE(waitUntil([&] { return ended > 0; }));
    settle();
    EXPECT_EQ(ended, 1);
}

TEST(MediaWavePlayer, FreedWhilePlayingItReportsNothing) {
    TempDir dir("prv-wave");
    const std::string wave = dir.file("long.wav");
    writePcmWave(wave, 3000);
    int ended = 0;
    {
        std::unique_ptr<WavePlayer> player = makeMediaWavePlayer();
        player->play(QString::fromStdString(wave), [&] { ++ended; });
        settle();
    }
    settle();
    EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace prv::test
