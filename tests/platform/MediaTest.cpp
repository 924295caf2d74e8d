/*
 * Exercises the picture and sound helpers: JPEG data is written and decoded again, pictures are
 * scaled, and small wave files are made, loaded from a temporary folder and played. Pixels are
 * 32-bit values with alpha in the top byte. They are compared exactly, except after JPEG, which
 * loses detail and so gets a tolerance. One sound test needs the dummy audio driver named in the
 * environment, and the other asks for a player without a device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/media/ImageDecoder.h"
#include "platform/media/ImageScaler.h"
#include "platform/media/JpegEncoder.h"
#include "platform/media/SoundPlayer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

// Both channels become int before the subtraction, since an unsigned difference would wrap: 0x20
// less 0x30 has to give 16.
int channelDiff(std::uint32_t a, std::uint32_t b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
}

// The worst channel decides and alpha is left out: gaps of 8, 2 and 0 give 8.
int colourDiff(std::uint32_t a, std::uint32_t b) {
    return std::max({channelDiff(a, b, 16), channelDiff(a, b, 8), channelDiff(a, b, 0)});
}

TEST(JpegEncoder, RoundTripKeepsTheSizeAndRoughlyTheColours) {
    PixelBuffer pixels(37, 21, 0xff2060c0);
    for (int y = 0; y < 21; ++y) {
        for (int x = 20; x < 37; ++x) {
            pixels.setPixel(x, y, 0xffe0a030);
        }
    }
    auto small = JpegEncoder::encode(pixels, 10);
    auto good = JpegEncoder::encode(pixels, 95);
    ASSERT_TRUE(small && good);
    EXPECT_LT(small->size(), good->size());
    EXPECT_EQ((*good)[0], 0xff);
    EXPECT_EQ((*good)[1], 0xd8);
    auto back = ImageDecoder::decodeBytes(*good);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    // Both sample points keep away from the colour edge at x 20, where lossy coding does the most
    // damage.
    EXPECT_LE(colourDiff(back->pixel(5, 10), 0xff2060c0), 12);
    EXPECT_LE(colourDiff(back->pixel(30, 10), 0xffe0a030), 12);
    // JPEG stores no alpha, so the decoder has to fill in full opacity.
    EXPECT_EQ(back->pixel(5, 10) >> 24, 0xffu);
    EXPECT_TRUE(JpegEncoder::encode(pixels, 500).has_value()) << "quality is clamped";
    EXPECT_FALSE(JpegEncoder::encode(PixelBuffer(), 80).has_value());
}

TEST(ImageScaler, ShrinksByAveragingAndEnlargesSmoothly) {
    // Two columns of black and white average to mid grey when halved.
    PixelBuffer stripes(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            stripes.setPixel(x, y, x % 2 ? 0xffffffff : 0xff000000);
        }
    }
    PixelBuffer half = ImageScaler::scale(stripes, 2, 1);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    // Each result pixel covers two black and two white ones. Their mean of 127.5 is rounded up to
    // 0x80.
    EXPECT_EQ(half.pixel(0, 0), 0xff808080u);
    EXPECT_EQ(half.pixel(1, 0), 0xff808080u);

    // Transparent pixels do not darken their opaque neighbours.
    PixelBuffer edge(2, 1);
    edge.setPixel(0, 0, 0xffff0000);
    edge.setPixel(1, 0, 0x00000000);
    // Colour is weighted by alpha: the alpha halves to 0x80 while the red stays 0xff. A plain mean
    // would have halved the red too.
    EXPECT_EQ(ImageScaler::scale(edge, 1, 1).pixel(0, 0), 0x80ff0000u);

    PixelBuffer two(2, 1);
    two.setPixel(0, 0, 0xff000000);
    two.setPixel(1, 0, 0xffffffff);
    PixelBuffer wide = ImageScaler::scale(two, 8, 3);
    EXPECT_EQ(wide.width, 8);
    EXPECT_EQ(wide.pixel(0, 1), 0xff000000u);
    EXPECT_EQ(wide.pixel(7, 1), 0xffffffffu);
    EXPECT_LT(wide.pixel(3, 1) & 0xff, wide.pixel(4, 1) & 0xff);

    // The smaller factor wins: 120 / 400 = 0.3 against 120 / 100, so the height becomes 30.
    PixelBuffer fitted = ImageScaler::fit(PixelBuffer(400, 100, 0xff00ff00), 120, 120);
    EXPECT_EQ(fitted.width, 120);
    EXPECT_EQ(fitted.height, 30);
    EXPECT_EQ(fitted.pixel(60, 15), 0xff00ff00u);
    EXPECT_TRUE(ImageScaler::scale(two, 0, 5).isEmpty());
}

// A short 16-bit mono tone.
void writeTone(const std::filesystem::path& path, int ms) {
    // For 2000 ms this makes 44100 samples. The product is an int, so ms has to stay below about
    // 97000.
    const int rate = 22050, samples = rate * ms / 1000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then two bytes a sample.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The value passes through a signed type first, because converting a negative double
        // straight to an unsigned type is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
}

TEST(SoundPlayer, OverlappingPlaysStopSeparatelyAndAChannelReusedIsNotStopped) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    testsupport::TempFolder temp;
    // Two seconds is long enough for the sounds to be still playing while the checks run.
    writeTone(temp / "Call.wav", 2000);
    writeTone(temp / "Fold.WAV", 2000);
    std::ofstream(temp / "Broken.wav") << "not a sound";
    std::ofstream(temp / "notes.txt") << "ignored";
    testsupport::LogCapture log;
    SoundPlayer player(true, 2);
    ASSERT_TRUE(player.hasDevice());
    // Four files but two sounds: the broken one and the text file do not count, and an extension
    // in capitals does.
    EXPECT_EQ(player.loadFolder(temp.path()), 2);
    EXPECT_TRUE(player.has("Call"));
    EXPECT_TRUE(player.has("Fold"));
    EXPECT_FALSE(player.has("Broken"));

    auto a = player.play("Call", 0.5);
    auto b = player.play("Call", 1.0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(player.play("Fold").has_value()) << "both channels are busy";
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    auto c = player.play("Fold", 2.0);  // takes a's channel
    ASSERT_TRUE(c.has_value());
    // The handle a still refers to the channel that c has taken, so stop must notice that its own
    // sound is gone.
    a->stop();
    EXPECT_TRUE(c->isPlaying()) << "an old handle does not stop the channel's new sound";
    EXPECT_FALSE(player.play("Nothing").has_value());
    player.stopAll();
    EXPECT_EQ(player.playingCount(), 0);
}

TEST(SoundPlayer, ASilentPlayerPlaysNothingAndNeverFails) {
    testsupport::TempFolder temp;
    // The file itself is good, so the count of 0 below comes from having no device and not from an
    // empty folder.
    writeTone(temp / "Call.wav", 100);
    SoundPlayer silent(false);
    EXPECT_FALSE(silent.hasDevice());
    EXPECT_EQ(silent.loadFolder(temp.path()), 0);
    EXPECT_FALSE(silent.play("Call").has_value());
    silent.stopAll();
    EXPECT_EQ(silent.playingCount(), 0);
}

}  // namespace
