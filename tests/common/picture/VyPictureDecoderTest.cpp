// The decoder of pictures from outside: every PNG form and JPEG kind decoded to premultiplied
// B, G, R, A; damaged, truncated and oversized files refused with the reason, their size checked
// from the header before any pixel is held.

#include "common/picture/VyPictureDecoder.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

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

} // namespace
