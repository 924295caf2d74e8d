/*
 * Checks how a movie clip turns elapsed time into a frame, first with advanceTime called directly
 * and then through the application's juggler and clock. The fixture cuts four frames from one
 * sheet, so comparing texture pointers tells which frame is shown. Looping clips and clips that
 * end are told apart by their completion events and by whether they stay on the juggler.
 */
#include <gtest/gtest.h>

#include "platform/display/MovieClip.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

struct MovieClipFixture : ::testing::Test {
    testsupport::HeadlessApp h;
    // Made from the app's device, so h has to be declared before it.
    TexturePtr sheet = Texture::fromPixels(h.device(), PixelBuffer(40, 10, 0xffffffff));
    std::vector<TexturePtr> frames;
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            frames.push_back(Texture::fromTexture(sheet, {i * 10.0, 0, 10, 10}));
        }
    }
};

TEST_F(MovieClipFixture, FramesFollowTimeAndAClipThatDoesNotLoopCompletesOnce) {
    auto clip = std::make_shared<MovieClip>(frames, 4);  // a quarter second per frame
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 1.0);

    // The seconds add up to 0.1, 0.25, 0.55, 0.99, 1.01 and 6.01. At 0.25 the second frame is
    // already showing, and the last step must not complete the clip again.
    struct Step {
        double seconds;
        int frame;
        int completes;
    } steps[] = {{0.1, 0, 0}, {0.15, 1, 0}, {0.3, 2, 0}, {0.44, 3, 0}, {0.02, 3, 1}, {5, 3, 1}};
    for (const Step& s : steps) {
        clip->advanceTime(s.seconds);
        EXPECT_EQ(clip->currentFrame(), s.frame) << clip->currentTime();
        EXPECT_EQ(completes, s.completes) << clip->currentTime();
    }
    EXPECT_EQ(clip->texture(), frames[3]);
    EXPECT_TRUE(clip->isComplete());

    // Setting a frame shows it; play() starts a finished clip over.
    clip->setCurrentFrame(2);
    EXPECT_EQ(clip->texture(), frames[2]);
    EXPECT_FALSE(clip->isComplete());
    // Setting the frame has made the clip unfinished, so play() carries on from frame 2 instead of
    // starting over.
    clip->play();
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 0);  // stopped
    clip->play();
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 2);
    // Unlike stop(), which goes back to frame 0, a pause keeps the frame.
    clip->pause();
    clip->advanceTime(0.5);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(MovieClipFixture, LoopingClipReportsEachRunAndStaysOnTheJuggler) {
    auto looping = std::make_shared<MovieClip>(frames, 4);
    auto once = std::make_shared<MovieClip>(frames, 8);
    once->setLoop(false);
    int loops = 0, onceDone = 0;
    looping->addEventListener(Event::COMPLETE, [&](Event&) { ++loops; });
    once->addEventListener(Event::COMPLETE, [&](Event&) { ++onceDone; });
    h.stage().addChild(looping);
    h.stage().addChild(once);
    h.app.juggler().add(looping);
    h.app.juggler().add(once);

    // The looping clip lasts 1 s: it ends twice and is 0.6 s into its third run, in frame 2. The
    // other lasts half a second, ends once and leaves the juggler.
    h.driver.advance(2600);  // 2.6 s on the application's clock
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(onceDone, 1);
    EXPECT_EQ(looping->currentFrame(), 2);
    EXPECT_TRUE(h.app.juggler().contains(looping.get()));
    EXPECT_FALSE(h.app.juggler().contains(once.get()));

    // While the display is paused its clips stand still.
    h.app.setDisplayPaused(true);
    h.driver.advance(500);
    EXPECT_EQ(looping->currentFrame(), 2);
}

}  // namespace
