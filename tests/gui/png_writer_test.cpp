/*
 * Writes a surface to a PNG file, reads it back and checks the signature, the header fields and
 * the total size without decoding any pixels. An empty surface must be refused.
 */
#include "gui/platform/headless/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

TEST(PngWriter, WritesAnRgbImageOfTheSurfaceSize) {
    // The raw data is 250 * (1 + 300 * 3) = 225250 bytes, while a stored block holds at most
    // 65535.
    PixelSurface s(300, 250, 0xFF336699u);  // more than one stored deflate block
    s.setPixel(5, 5, 0xFFFF0000u);
    const char* path = "vornak_png_writer_test.png";
    ASSERT_TRUE(writePng(s, path));
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> data(64 * 1024 * 1024);
    data.resize(std::fread(data.data(), 1, data.size(), f));
    std::fclose(f);
    std::remove(path);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(data.size(), 33u);
    EXPECT_TRUE(std::equal(signature, signature + 8, data.begin()));
    auto be32 = [&](size_t at) {
        return (uint32_t)data[at] << 24 | (uint32_t)data[at + 1] << 16 |
               (uint32_t)data[at + 2] << 8 | data[at + 3];
    };
    // The width follows 8 signature bytes, a 4-byte length and a 4-byte type.
    EXPECT_EQ(be32(16), 300u);
    EXPECT_EQ(be32(20), 250u);
    EXPECT_EQ(data[24], 8);  // bits per channel
    EXPECT_EQ(data[25], 2);  // RGB
    // Stored blocks: the raw scanlines plus small headers.
    EXPECT_GT(data.size(), 250u * (1 + 300 * 3));
    EXPECT_FALSE(writePng(PixelSurface(), path));
}

}  // namespace
