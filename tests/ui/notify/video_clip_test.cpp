// The video clip player with real clips written by the test: the end of a
// clip, looping, stopping and replacing, on this machine's media back end.
#include "ui/notify/video_clip.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/ui/notify/media_files.h"
#include "tests/ui/notify/recording_players.h"

namespace prv::test {
namespace {

// Whether the installed back end opens the clip and finds pictures in it.
bool backEndDecodes(const std::string& clip) {
    QMediaPlayer probe;
    bool video = false;
    QObject::connect(&probe, &QMediaPlayer::hasVideoChanged, [&](bool has) { video = video || has; });
    probe.setSource(QUrl::fromLocalFile(QString::fromStdString(clip)));
    if (!waitUntil([&] { return probe.mediaStatus() != QMediaPlayer::LoadingMedia &&
                                 probe.mediaStatus() != QMediaPlayer::NoMedia; })) return false;
    return video && probe.error() == QMediaPlayer::NoError &&
           probe.mediaStatus() != QMediaPlayer::InvalidMedia;
}

class VideoClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeRawAvi(clip, 5, 10);  // half a second
        writeRawAvi(other, 3, 10);
        if (!backEndDecodes(clip)) {
            GTEST_SKIP() << "the media back end cannot play an uncompressed AVI clip "
                            "(GStreamer's avi demuxer from plugins-good is missing?)";
        }
    }
    void TearDown() override { settle(); }

    TempDir dir{"prv-video"};
    std::string clip = dir.file("clip.avi");
    std::string other = dir.file("other clip.avi");
    int acknowledged = 0;
};

TEST_F(VideoClipTest, TheEndOfAClipAcknowledgesAndClosesThePlayer) {
    int asked = 0;
    VideoClip player([&] { ++asked; return false; }, [this] { ++acknowledged; }, nullptr);
    player.playIt(clip);
    EXPECT_EQ(player.state(), VideoState::Playing);
    QPointer<QWidget> window = player.window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), QStringLiteral("MediaPlayerAVI"));
    ASSERT_TRUE(waitUntil([&] { return window && window->isVisible(); }));

    ASSERT_TRUE(waitUntil([&] { return acknowledged == 1; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(player.state(), VideoState::None);
    EXPECT_EQ(player.window(), nullptr);
    settle();
    EXPECT_FALSE(window);
}

TEST_F(VideoClipTest, ALoopingClipPlaysAgainUntilLoopingIsOff) {
    int ends = 0;
    VideoClip player([&] { return ++ends < 3; }, [this] { ++acknowledged; }, nullptr);
    player.playIt(clip);
    ASSERT_TRUE(waitUntil([&] { return acknowledged == 1; }));
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(player.state(), VideoState::None);
}

TEST_F(VideoClipTest, StopVideoClosesThePlayerWithoutAcknowledging) {
    VideoClip player([] { return true; }, [this] { ++acknowledged; }, nullptr);
    player.playIt(clip);
    QPointer<QWidget> window = player.window();
    ASSERT_TRUE(waitUntil([&] { return window && window->isVisible(); }));
    player.stopVideo();
    EXPECT_EQ(player.state(), VideoState::None);
    settle();
    EXPECT_FALSE(window);
    player.stopVideo();  // nothing plays: nothing to do
    EXPECT_EQ(acknowledged, 0);
}

TEST_F(VideoClipTest, ANewClipReplacesThePlayingOneInItsWindow) {
    int ends = 0;
    VideoClip player([&] { ++ends; return false; }, [this] { ++acknowledged; }, nullptr);
    player.playIt(clip);
    QPointer<QWidget> window = player.window();
    ASSERT_TRUE(waitUntil([&] { return window && window->isVisible(); }));
    player.playIt("\"" + other + "\"");
    EXPECT_EQ(player.state(), VideoState::Playing);
    EXPECT_EQ(player.window(), window.data());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("other clip.avi"));
    ASSERT_TRUE(waitUntil([&] { return acknowledged == 1; }));
    // Only the new clip's end counted.
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoClipTest, ClosingTheWindowStopsTheClipAndAcknowledges) {
    VideoClip player([] { return true; }, [this] { ++acknowledged; }, nullptr);
    player.playIt(clip);
    QPointer<QWidget> window = player.window();
    ASSERT_TRUE(waitUntil([&] { return window && window->isVisible(); }));
    window->close();
    settle();
    EXPECT_FALSE(window);
    EXPECT_EQ(player.state(), VideoState::None);
    EXPECT_EQ(acknowledged, 1);
    player.playIt(clip);  // a new window for the next clip
    ASSERT_NE(player.window(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return player.window() && player.window()->isVisible(); }));
}

// No decoder is needed to find that there is nothing to play.
TEST(VideoClip, NamesOfNoClipDoNothing) {
    TempDir dir("prv-video");
    const std::string sub = dir.file("sub");
    std::ofstream(dir.file("x")) << "";
    std::filesystem::create_directory(sub);
    int acknowledged = 0;
    VideoClip player([] { return false; }, [&] { ++acknowledged; }, nullptr);
    for (const std::string& name : {std::string(), dir.file("gone.avi"), sub, std::string("\""),
                                    "\"" + dir.file("gone.avi") + "\""}) {
        SCOPED_TRACE(name);
        player.playIt(name);
        EXPECT_EQ(player.state(), VideoState::None);
        EXPECT_EQ(player.window(), nullptr);
    }
    EXPECT_EQ(acknowledged, 0);
}

TEST(VideoClip, AClipThatCannotBeOpenedStaysPlayingUntilStopped) {
    TempDir dir("prv-video");
    const std::string broken = dir.file("broken.avi");
    std::ofstream(broken) << "RIFF, but no clip in it";
    int acknowledged = 0;
    VideoClip player([] { return false; }, [&] { ++acknowledged; }, nullptr);
    player.playIt(broken);
    EXPECT_EQ(player.state(), VideoState::Playing);
    QPointer<QWidget> window = player.window();
    // Once the back end has given up, nothing is shown and nothing acknowledged.
    ASSERT_TRUE(window);
    auto* media = window->findChild<QMediaPlayer*>();
    ASSERT_NE(media, nullptr);
    ASSERT_TRUE(waitUntil([&] { return media->mediaStatus() == QMediaPlayer::InvalidMedia ||
                                 media->error() != QMediaPlayer::NoError; }));
    settle();
    EXPECT_EQ(player.state(), VideoState::Playing);
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(acknowledged, 0);
    player.stopVideo();
    EXPECT_EQ(player.state(), VideoState::None);
}

}  // namespace
}  // namespace prv::test
