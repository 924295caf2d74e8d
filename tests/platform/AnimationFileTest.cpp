/*
 * Tests how AnimationFile loads, steps, measures and draws animations held in the GFRM frame
 * format. Sound files come from FrameFile, while withHeader and frameRecord put bytes together by
 * hand, so that a count or a length can disagree with what follows it. The tests cover files
 * refused at loading, the normal course from load to unload, and a picture that loads but fails at
 * drawing.
 */
#include <gtest/gtest.h>

#include "platform/media/AnimationFile.h"
#include "support/FrameFile.h"

using platform::AnimationFile;
using testsupport::FrameFile;

namespace {

// Writes the frame count as two bytes, high byte first, so 2 becomes 00 02. The count is taken as
// given and not checked against the body; a count above 65535 would lose its upper bits.
std::string withHeader(const std::string& body, int frames) {
    std::string out = "GFRM";
    // The length is passed explicitly because the first byte is zero and would otherwise end the
    // string at once.
    out += std::string("\x00\x01", 2);
    out.push_back(static_cast<char>(frames >> 8));
    out.push_back(static_cast<char>(frames & 0xff));
    return out + body;
}

// Writes x, y and length as 32-bit values, high byte first, followed by the picture. Negative
// offsets go out in two's complement: -4097 becomes FF FF EF FF. The length is a separate argument
// so that it can differ from png.size().
std::string frameRecord(std::int32_t x, std::int32_t y, const std::string& png, std::uint32_t length) {
    std::string out;
    for (std::uint32_t v : {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), length}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    return out + png;
}

}  // namespace

TEST(AnimationFileTest, WhatIsNotAnAnimationInTheFrameFormatIsRefusedWithAReason) {
    const std::string png = FrameFile::png(FrameFile::gradient(4, 4));
    std::string big = FrameFile::ofSizes({{4, 4}});
    // A valid file comes first, so its size is what is wrong with it: the padding alone already
    // fills the limit.
    big += std::string(AnimationFile::MAX_FILE_BYTES, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The length 33 is a PNG's 8-byte signature plus its 25-byte IHDR chunk. The 41 adds 8 bytes
    // of a next chunk's head, whose length field claims 0x7f000000 bytes with none following.
    const Case cases[] = {
        {"empty", ""},
        {"another format", "CWS\x09" + std::string(40, 'x')},
        {"an unknown version", FrameFile::file({{0, 0, FrameFile::gradient(4, 4), {}}}, 2)},
        {"no frames", withHeader("", 0)},
        {"too many frames", withHeader("", AnimationFile::MAX_FRAMES + 1)},
        {"a frame cut short",
         withHeader(frameRecord(0, 0, png, static_cast<std::uint32_t>(png.size() + 10)), 1)},
        {"fewer frames than counted",
         withHeader(frameRecord(0, 0, png, static_cast<std::uint32_t>(png.size())), 2)},
        {"a frame too far out",
         withHeader(frameRecord(4097, 0, png, static_cast<std::uint32_t>(png.size())), 1)},
        {"a frame far left",
         withHeader(frameRecord(0, -4097, png, static_cast<std::uint32_t>(png.size())), 1)},
        {"a frame that is no PNG", withHeader(frameRecord(0, 0, std::string(40, 'p'), 40), 1)},
        {"a picture over 512 wide", withHeader(frameRecord(0, 0, FrameFile::pngHeaderOnly(513, 10), 33), 1)},
        {"a picture of no height", withHeader(frameRecord(0, 0, FrameFile::pngHeaderOnly(10, 0), 33), 1)},
        {"a picture without its end", withHeader(frameRecord(0, 0, FrameFile::pngHeaderOnly(4, 4), 33), 1)},
        {"a picture whose part claims more than there is",
         withHeader(frameRecord(0, 0, FrameFile::pngHeaderOnly(4, 4) + std::string("\x7f\0\0\0IDAT", 8), 41),
                    1)},
        {"a file over 2 MiB", big},
    };
    // Each case gets a fresh object, so nothing carries over. A refused load must leave a reason
    // and no frames, and stepping or drawing must then fail too.
    for (const Case& c : cases) {
        AnimationFile animation;
        EXPECT_FALSE(animation.load(FrameFile::bytes(c.bytes))) << c.what;
        EXPECT_FALSE(animation.error().empty()) << c.what;
        EXPECT_EQ(animation.totalFrames(), 0) << c.what;
        EXPECT_FALSE(animation.gotoAndStop(1)) << c.what;
        platform::PixelBuffer target(8, 8);
        EXPECT_FALSE(animation.draw(target)) << c.what;
    }
}

TEST(AnimationFileTest, FramesAreSteppedMeasuredAndDrawnAtTheOriginClippedToTheBitmap) {
    AnimationFile animation;
    ASSERT_TRUE(animation.load(FrameFile::bytes(FrameFile::file({
        {5, 7, FrameFile::gradient(20, 10), {}},
        {-10, -10, FrameFile::gradient(160, 100), {}},
    }))));
    EXPECT_EQ(animation.totalFrames(), 2);
    EXPECT_EQ(animation.currentFrame(), 1);
    EXPECT_EQ(animation.bounds(), (platform::Rectangle{5, 7, 20, 10}));
    // Frames are numbered from 1, so 3 is out of range here; a refused step leaves the current
    // frame as it was.
    EXPECT_FALSE(animation.gotoAndStop(3));
    EXPECT_EQ(animation.currentFrame(), 1);

    ASSERT_TRUE(animation.gotoAndStop(2));
    EXPECT_EQ(animation.bounds(), (platform::Rectangle{-10, -10, 160, 100}));
    // Placed at (-10, -10), the frame spans x from -10 to 149 and y from -10 to 89. A bitmap of
    // 128 × 90 therefore cuts it at the left, top and right, while its last row just fits.
    platform::PixelBuffer bitmap(128, 90);
    ASSERT_TRUE(animation.draw(bitmap));
    // The frame's pixel (10, 10) lands on the origin; what lay above and left of it is cut off.
    EXPECT_EQ(bitmap.pixel(0, 0), 0xff0a0a00u);
    // The gradient carries x in red and y in green: 137 is 0x89 and 99 is 0x63.
    EXPECT_EQ(bitmap.pixel(127, 89), 0xff896300u);  // frame pixel (137, 99)

    // A frame wholly outside the bitmap draws nothing, and fails nothing.
    ASSERT_TRUE(animation.load(FrameFile::bytes(FrameFile::file({{300, 0, FrameFile::gradient(4, 4), {}}}))));
    // The frame starts at x = 300, far beyond this width of 16, so the pixel keeps its initial
    // zero.
    platform::PixelBuffer small(16, 16);
    EXPECT_TRUE(animation.draw(small));
    EXPECT_EQ(small.pixel(0, 0), 0u);

    animation.unload();
    EXPECT_EQ(animation.totalFrames(), 0);
    EXPECT_EQ(animation.bounds(), platform::Rectangle{});
}

TEST(AnimationFileTest, AFramePictureThatCannotBeDecodedIsNotDrawn) {
    // Measured from its header, refused at drawing: its picture data is junk.
    const std::string png = FrameFile::brokenPng(4, 4);
    AnimationFile animation;
    ASSERT_TRUE(animation.load(
        FrameFile::bytes(withHeader(frameRecord(0, 0, png, static_cast<std::uint32_t>(png.size())), 1))));
    // The bounds are known although the picture cannot be decoded, so a successful load does not
    // promise that draw will succeed.
    EXPECT_EQ(animation.bounds(), (platform::Rectangle{0, 0, 4, 4}));
    platform::PixelBuffer target(8, 8);
    EXPECT_FALSE(animation.draw(target));
}
