/*
 * Checks that a PNG written to disk decodes to the same size and pixels, and that truncated, empty
 * or missing input gives no image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/media/ImageDecoder.h"

using namespace platform;

TEST(ImageDecoder, PngRoundTripKeepsPixelsAndBadBytesGiveNone) {
    PixelBuffer pixels(3, 2, 0xff112233);
    // A half-transparent pixel in the last corner shows that alpha survives and that rows and
    // columns keep their places.
    pixels.setPixel(2, 1, 0x80ff0000);
    auto path = std::filesystem::temp_directory_path() / "poker-decoder-test.png";
    ASSERT_TRUE(ImageDecoder::writePng(pixels, path.string()));
    auto back = ImageDecoder::decodeFile(path.string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixel(0, 0), 0xff112233u);
    EXPECT_EQ(back->pixel(2, 1), 0x80ff0000u);

    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(ImageDecoder::decodeBytes(bytes).has_value());
    // Half a file still starts like a PNG, so the decoder must notice the missing rest.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(ImageDecoder::decodeBytes(bytes).has_value());
    EXPECT_FALSE(ImageDecoder::decodeBytes({}).has_value());
    EXPECT_FALSE(ImageDecoder::decodeFile("/nonexistent/picture.png").has_value());
    std::filesystem::remove(path);
}
