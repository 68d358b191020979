// The decoder of pictures from outside: every PNG form and JPEG kind decoded to premultiplied
// B, G, R, A; damaged, truncated and oversized files refused with the reason, their size checked
// from the header before any pixel is held.

#include "common/picture/VyPictureDecoder.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace test_pictures;

struct Decoded
{
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // B, G, R, A, rows packed
    std::string error;
    bool tooLarge = false;
};

Decoded Decode(const std::string& bytes, VyPictureDecoder::Limits limits = {})
{
    Decoded result;
    VyPictureDecoder decoder(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), limits);
    if (!decoder.ReadHeader()) {
        result.error = decoder.GetError();
        result.tooLarge = decoder.IsTooLarge();
        return result;
    }
    result.width = decoder.GetWidth();
    result.height = decoder.GetHeight();
    result.pixels.assign(std::size_t(result.width) * result.height * 4, 0xEE);
    result.ok = decoder.Decode(result.pixels.data(), std::size_t(result.width) * 4);
    result.error = decoder.GetError();
    return result;
}

std::uint32_t PixelAt(const Decoded& picture, int x, int y)
{
    const std::uint8_t* p = &picture.pixels[(std::size_t(y) * picture.width + x) * 4];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Every PNG form gives the same 3 x 2 picture: red, green, blue over a half-transparent white,
// black and a transparent pixel (each form as near as it can).
struct PngForm
{
    const char* name;
    std::string png;
    std::vector<std::uint32_t> expected; // 0xAARRGGBB, premultiplied, row by row
};

std::vector<PngForm> PngForms()
{
    const std::vector<std::string> rgba = {Bytes({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}),
                                           Bytes({255, 255, 255, 128, 0, 0, 0, 255, 10, 20, 30, 0})};
    const std::vector<std::uint32_t> rgbaExpected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080, 0xFF000000, 0};
    std::vector<std::string> rgba16;
    for (const std::string& row : rgba) {
        std::string wide;
        for (const char sample : row) {
            wide += sample;
            wide += static_cast<char>(0x33);
        }
        rgba16.push_back(wide);
    }
    const std::vector<std::string> rgb = {Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}), Bytes({255, 255, 255, 0, 0, 0, 9, 9, 9})};
    const std::vector<std::uint32_t> rgbExpected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF090909};
    const std::string palette = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0});
    const std::string alphas = Bytes({255, 255, 255, 128, 255, 0});
    const std::vector<std::string> indexed = {Bytes({0, 1, 2}), Bytes({3, 4, 5})};
    const std::string fullPalette = palette + Bytes({10, 20, 30});
    return {
        {"Rgba8", WritePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba), rgbaExpected},
        {"Rgba8Interlaced", WritePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgba), rgbaExpected},
        {"Rgba16", WritePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, rgba16), rgbaExpected},
        {"Rgb8", WritePng(3, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb), rgbExpected},
        {"PaletteWithTransparency", WritePng(3, 2, PNG_COLOR_TYPE_PALETTE, 8, false, indexed, fullPalette, alphas),
         rgbaExpected},
        {"Grey8", WritePng(3, 2, PNG_COLOR_TYPE_GRAY, 8, false, {Bytes({0, 128, 255}), Bytes({1, 2, 3})}),
         {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF010101, 0xFF020202, 0xFF030303}},
        {"Grey1", WritePng(3, 2, PNG_COLOR_TYPE_GRAY, 1, false, {Bytes({0xA0}), Bytes({0x40})}),
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {"GreyAlpha8", WritePng(3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {Bytes({255, 255, 255, 0, 0, 255}), Bytes({100, 51, 0, 0, 7, 255})}),
         {0xFFFFFFFF, 0, 0xFF000000, 0x33141414, 0, 0xFF070707}},
    };
}

class PngFormTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PngFormTest, DecodesToPremultipliedBgra)
{
    const PngForm form = PngForms()[GetParam()];
    const Decoded picture = Decode(form.png);
    ASSERT_TRUE(picture.ok) << picture.error;
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.push_back(PixelAt(picture, x, y));
    EXPECT_EQ(pixels, form.expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, PngFormTest, ::testing::Range<std::size_t>(0, PngForms().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(PngForms()[info.param].name); });

TEST(VyPictureDecoderTest, JpegsOfEveryKindDecodeToTheirColours)
{
    struct Row
    {
        const char* name;
        std::string jpeg;
        std::uint32_t colour;
    };
    const std::string cmyk = [] {
        // Inverted samples, as files with an Adobe marker (which libjpeg writes for CMYK) keep them:
        // no cyan, full magenta and yellow, no black is red.
        std::string samples;
        for (int i = 0; i < 16 * 8; ++i)
            samples += Bytes({255, 0, 0, 255});
        return WriteJpeg(16, 8, JCS_CMYK, 4, samples, false);
    }();
    const Row rows[] = {
        {"baseline colour", FlatJpeg(16, 8, 200, 40, 90), 0xFFC8285A},
        {"progressive colour", FlatJpeg(16, 8, 200, 40, 90, true), 0xFFC8285A},
        {"grey", WriteJpeg(16, 8, JCS_GRAYSCALE, 1, std::string(16 * 8, char(77)), false), 0xFF4D4D4D},
        {"CMYK", cmyk, 0xFFFF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Decoded picture = Decode(row.jpeg);
        ASSERT_TRUE(picture.ok) << picture.error;
        ASSERT_EQ(picture.width, 16);
        ASSERT_EQ(picture.height, 8);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 7}, std::pair{8, 3}}) {
            const std::uint32_t got = PixelAt(picture, x, y);
            EXPECT_EQ(got >> 24, 0xFFu);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(int(got >> shift & 0xFF), int(row.colour >> shift & 0xFF), 2) << std::hex << got;
        }
    }
}

// What attacks on the client sent as thumbnails and previews, and more: refused with the reason,
// never a crash; a picture larger than the bound is refused from its header alone.
TEST(VyPictureDecoderTest, DamagedTruncatedAndOversizedFilesAreRefusedWithTheReason)
{
    const std::string png = FlatPng(40, 30, 1, 2, 3);
    const std::string jpeg = FlatJpeg(64, 64, 9, 8, 7, true);
    struct Row
    {
        const char* name;
        std::string bytes;
        const char* error;
        bool tooLarge = false;
    };
    const Row rows[] = {
        {"nothing", "", "the file is empty"},
        {"PNG signature alone", "\x89PNG", "the file is neither a PNG nor a JPEG picture"},
        {"GIF", "GIF89a\x01\x00\x01\x00", "the file is neither a PNG nor a JPEG picture"},
        {"palette chunk with a wrong checksum", PngWithBadPaletteChecksum(), "PNG: PLTE: CRC error"},
        {"PNG cut inside its image data", png.substr(0, png.size() - 20), "PNG: "},
        {"PNG cut after its header", png.substr(0, 33), "PNG: the file ends early"},
        {"PNG header of 16000 x 16000", PngClaiming(16000, 16000),
         "the picture is 16000 x 16000 pixels, more than the 50000000 allowed", true},
        {"PNG header of 0 x 5", PngClaiming(0, 5), "PNG: "},
        {"JPEG cut in its scans", jpeg.substr(0, jpeg.size() / 2), "JPEG: Premature end of JPEG file"},
        {"JPEG cut in its header", jpeg.substr(0, 20), "JPEG: "},
        {"JPEG header of 65500 x 65500", JpegHeaderClaiming(65500, 65500),
         "the picture is 65500 x 65500 pixels, more than the 50000000 allowed", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Decoded picture = Decode(row.bytes);
        EXPECT_FALSE(picture.ok);
        EXPECT_EQ(picture.error.rfind(row.error, 0), 0u) << picture.error;
        EXPECT_EQ(picture.tooLarge, row.tooLarge);
    }
}

TEST(VyPictureDecoderTest, BoundsComeFromTheLimits)
{
    VyPictureDecoder::Limits limits;
    limits.maxPixels = 40 * 30;
    EXPECT_TRUE(Decode(FlatPng(40, 30, 1, 2, 3), limits).ok);
    limits.maxPixels = 40 * 30 - 1;
    const Decoded larger = Decode(FlatPng(40, 30, 1, 2, 3), limits);
    EXPECT_TRUE(larger.tooLarge);
    EXPECT_EQ(larger.error, "the picture is 40 x 30 pixels, more than the 1199 allowed");

    // A progressive JPEG of libjpeg's ten scans, against a bound of three.
    limits = {};
    limits.maxScans = 3;
    const Decoded scans = Decode(FlatJpeg(32, 32, 1, 2, 3, true), limits);
    EXPECT_FALSE(scans.ok);
    EXPECT_EQ(scans.error, "JPEG: the picture has more than 3 scans");
    limits.maxScans = 10;
    EXPECT_TRUE(Decode(FlatJpeg(32, 32, 1, 2, 3, true), limits).ok);
}

// Progressive JPEGs of hostile shape: each scan is a pass over the blocks of its components,
// however few bits it holds, and a progressive picture holds all of its coefficients. Scans beyond
// the bound of their count or of the blocks they pass over are refused at the scan that passes it;
// coefficients beyond their bound before any is held.
TEST(VyPictureDecoderTest, ProgressiveJpegsAreBoundedInScansInTheBlocksTheyPassOverAndInCoefficients)
{
    // libjpeg's ten scans of a 64 x 64 colour picture (4:2:0): 96 blocks (64 of brightness, 16 of
    // each colour), 12,288 bytes of coefficients; the scans pass over 512 blocks in all.
    const std::string progressive = FlatJpeg(64, 64, 9, 8, 7, true);
    const auto limits = [](std::uint64_t scanBlocks, std::uint64_t coefficientBytes) {
        VyPictureDecoder::Limits bounds;
        bounds.maxScanBlocks = scanBlocks;
        bounds.maxCoefficientBytes = coefficientBytes;
        return bounds;
    };
    struct Row
    {
        const char* name;
        std::string bytes;
        VyPictureDecoder::Limits limits;
        const char* error; // empty: decodes
    };
    const Row rows[] = {
        {"600 scans (the first one repeated)", JpegWithFirstScanRepeated(progressive, 590), {},
         "JPEG: the picture has more than 500 scans"},
        {"500 scans", JpegWithFirstScanRepeated(progressive, 490), {}, ""},
        {"scans over one block more than the bound", progressive, limits(511, 12288),
         "JPEG: the picture's scans pass over more than 511 blocks of its samples"},
        {"scans over as many blocks as the bound", progressive, limits(512, 12288), ""},
        {"coefficients beyond the bound", progressive, limits(512, 12287),
         "JPEG: the picture's coefficients take 12288 bytes, more than the 12287 allowed"},
        {"a baseline picture holds no coefficients", FlatJpeg(64, 64, 9, 8, 7), limits(512, 0), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Decoded picture = Decode(row.bytes, row.limits);
        EXPECT_EQ(picture.error, row.error);
        EXPECT_EQ(picture.ok, *row.error == '\0');
        if (picture.ok)
            EXPECT_EQ(PixelAt(picture, 31, 31) & 0xF0F0F0F0u, 0xF0000000u) << std::hex << PixelAt(picture, 31, 31);
    }
}

// A JPEG decoded to fit a side is decoded at the smallest of libjpeg's scales (n/8) that still
// covers the side: a thumbnail of 100 pixels of a 1600 x 1200 picture costs 200 x 150 pixels, not
// 1,920,000. Other pictures keep their size.
TEST(VyPictureDecoderTest, AJpegToFitASideIsDecodedAtTheSmallestScaleThatCoversIt)
{
    const std::string jpeg = FlatJpeg(1600, 1200, 200, 40, 90);
    struct Row
    {
        const char* name;
        std::string bytes;
        int side;
        int width;
        int height;
    };
    const Row rows[] = {
        {"100 pixels: an eighth", jpeg, 100, 200, 150},
        {"300 pixels: a quarter", jpeg, 300, 400, 300},
        {"1000 pixels: five eighths", jpeg, 1000, 1000, 750},
        {"larger than the picture: whole", jpeg, 2000, 1600, 1200},
        {"no side: whole", jpeg, 0, 1600, 1200},
        {"progressive", FlatJpeg(1600, 1200, 200, 40, 90, true), 100, 200, 150},
        {"a PNG keeps its size", FlatPng(160, 120, 200, 40, 90), 10, 160, 120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VyPictureDecoder decoder(reinterpret_cast<const std::uint8_t*>(row.bytes.data()), row.bytes.size(), {});
        ASSERT_TRUE(decoder.ReadHeader()) << decoder.GetError();
        decoder.ScaleToFit(row.side);
        ASSERT_EQ(decoder.GetWidth(), row.width);
        ASSERT_EQ(decoder.GetHeight(), row.height);
        std::vector<std::uint8_t> pixels(std::size_t(row.width) * row.height * 4, 0xEE);
        ASSERT_TRUE(decoder.Decode(pixels.data(), std::size_t(row.width) * 4)) << decoder.GetError();
        for (const std::size_t at : {std::size_t{0}, pixels.size() / 2, pixels.size() - 4}) {
            EXPECT_NEAR(pixels[at + 2], 200, 2);
            EXPECT_NEAR(pixels[at + 1], 40, 2);
            EXPECT_NEAR(pixels[at], 90, 2);
            EXPECT_EQ(pixels[at + 3], 0xFF);
        }
    }
}

// A decode whose cancel flag is set stops before it writes a row, with the reason.
TEST(VyPictureDecoderTest, ACancelledDecodeStopsBeforeItWritesARow)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Row rows[] = {
        {"PNG", FlatPng(64, 48, 1, 2, 3), "PNG: cancelled"},
        {"baseline JPEG", FlatJpeg(64, 48, 1, 2, 3), "JPEG: cancelled"},
        {"progressive JPEG", FlatJpeg(64, 48, 1, 2, 3, true), "JPEG: cancelled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::atomic<bool> cancelled{true};
        VyPictureDecoder decoder(reinterpret_cast<const std::uint8_t*>(row.bytes.data()), row.bytes.size(), {});
        ASSERT_TRUE(decoder.ReadHeader());
        decoder.SetCancelFlag(&cancelled);
        std::vector<std::uint8_t> pixels(64 * 48 * 4, 0xEE);
        EXPECT_FALSE(decoder.Decode(pixels.data(), 64 * 4));
        EXPECT_EQ(decoder.GetError(), row.error);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xEE), std::ptrdiff_t(pixels.size())) << "no row written";
    }
}

} // namespace
