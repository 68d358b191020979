/*
 * Builds small PDFs with TestPdfWriter, runs VyPDFOptimizer on them and reads the output back to
 * see which images were reduced and how they were encoded. The fixture gives the input and output
 * paths and runs Open and then Optimize; parameterised tests on top of it cover image placement
 * and encoder quality. Expected sizes follow from the points an image covers on the page: points /
 * 72 * target dpi, rounded down. The last test has mutool check the result as a second reader.
 */
#include "common/VyPDFOptimizer.h"

#include "TestPdfWriter.h"
#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The signature box that opens every JP2 file. Its length is given because the text starts with
// zero bytes and would otherwise be cut to nothing.
const std::string kJp2Signature("\0\0\0\x0cjP  \r\n\x87\n", 12);

// What one image XObject must look like after the optimisation.
struct ExpectedImage {
    std::string name;
    std::string filter; // "JPXDecode" when re-encoded
    int width = 0;
    int height = 0;
    std::string colourSpace;
    std::string maskFilter; // empty: the image has no soft or stencil mask
    int maskWidth = 0;
    int maskHeight = 0;
    int maskBitsPerComponent = 0;
};

// Leaves the mask fields empty, which makes the test demand that the image has no mask; WithMask
// adds one.
ExpectedImage Expect(const char* name, const char* filter, int width, int height, const char* colourSpace)
{
    ExpectedImage expected;
    expected.name = name;
    expected.filter = filter;
    expected.width = width;
    expected.height = height;
    expected.colourSpace = colourSpace;
    return expected;
}

// Takes its argument by value, so it can wrap a call of Expect directly and change the copy.
ExpectedImage WithMask(ExpectedImage expected, const char* filter, int width, int height, int bits = 8)
{
    expected.maskFilter = filter;
    expected.maskWidth = width;
    expected.maskHeight = height;
    expected.maskBitsPerComponent = bits;
    return expected;
}

struct OptimizerCase {
    const char* name;
    std::function<void(TestPdfWriter&)> build;
    // Resolution in dpi above which an image is reduced; 0 turns the reduction off.
    int target;
    std::vector<ExpectedImage> expected;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failure would
// show the raw bytes of the struct.
void PrintTo(const OptimizerCase& row, std::ostream* out)
{
    *out << row.name;
}

TestPdfImage Image(int width, int height, int components, int bits = 8)
{
    TestPdfImage image;
    image.width = width;
    image.height = height;
    image.components = components;
    image.bitsPerComponent = bits;
    return image;
}

// Runs a shell command and returns its standard output and error output together. The status is
// the exit code, or -1 if the command could not be started or did not exit normally.
std::string CommandOutput(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char chunk[4096];
    std::size_t read = 0;
    // The pipe is read to its end before pclose waits, since a child with more output than the
    // pipe holds would block or be cut off.
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, read);
    const int result = ::pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

// The wavelet transform of a JP2 file's coding style marker (0 irreversible 9-7, 1 reversible 5-3)
// and its number of quality layers; -1 when the marker cannot be found.
std::pair<int, int> WaveletAndLayers(const std::string& jp2)
{
    // Looks for the start of the codestream, the SOC marker directly followed by SIZ. Searching
    // for the coding style marker from there on avoids a chance match in the boxes before it.
    const std::size_t start = jp2.find(std::string("\xFF\x4F\xFF\x51", 4));
    if (start == std::string::npos)
        return {-1, -1};
    const std::size_t cod = jp2.find(std::string("\xFF\x52", 2), start);
    // Byte 13 is the last one read, so 14 bytes must remain from the marker on.
    if (cod == std::string::npos || cod + 14 > jp2.size())
        return {-1, -1};
    // Offsets count from the marker itself: 2 bytes of marker, 2 of length, 1 of style, 1 of
    // progression order, then the layer count in bytes 6 and 7, high byte first. The wavelet is
    // byte 13, after the component transform, the level count and three code-block bytes. The cast
    // keeps bytes from 0x80 up from turning negative.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jp2[cod + at]); };
    return {byte(13), (byte(6) << 8) | byte(7)};
}

class VyPDFOptimizerTest : public ::testing::Test {
protected:
    std::string InputPath() const { return (folder_.Path() / "page.pdf").string(); }
    std::string OutputPath() const { return (folder_.Path() / "pageLR.pdf").string(); }

    // Each call uses a new optimizer and the same two paths, so a second call in one test replaces
    // the output of the first. False means that either step failed.
    bool Optimise(int target, int quality = 50)
    {
        VyPDFOptimizer optimizer(target, quality);
        if (!optimizer.Open(Utf8ToUtf16(InputPath())))
            return false;
        return optimizer.Optimize(Utf8ToUtf16(OutputPath()));
    }

    // Made anew for each test, so an output file found there comes from the test itself.
    TestTemporaryHome folder_;
};

class VyPDFOptimizerCaseTest : public VyPDFOptimizerTest, public ::testing::WithParamInterface<OptimizerCase> {};

// Writes the row's PDF, optimises it and compares the listed images as found through page 0, even
// when a later page decides the size.
TEST_P(VyPDFOptimizerCaseTest, ReducesOnlyImagesShownAboveTheTarget)
{
    const OptimizerCase& row = GetParam();
    {
        TestPdfWriter writer;
        row.build(writer);
        writer.Save(InputPath());
    }
    ASSERT_TRUE(Optimise(row.target));

    for (const ExpectedImage& expected : row.expected) {
        SCOPED_TRACE(expected.name);
        const TestPdfImageInfo image = ReadTestPdfImage(OutputPath(), 0, expected.name);
        ASSERT_TRUE(image.found);
        EXPECT_EQ(image.filter, expected.filter);
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.height, expected.height);
        EXPECT_EQ(image.colourSpace, expected.colourSpace);
        // A re-encoded image must come out with 8 bits per component, without a Decode array and
        // as a complete JP2 file, not a bare codestream.
        if (expected.filter == "JPXDecode") {
            EXPECT_EQ(image.bitsPerComponent, 8);
            EXPECT_FALSE(image.hasDecode);
            EXPECT_EQ(image.rawStream.substr(0, kJp2Signature.size()), kJp2Signature);
        }
        // Compared for all rows, so an empty expectation fails if the output has a mask after all.
        EXPECT_EQ(image.maskFilter, expected.maskFilter);
        if (!expected.maskFilter.empty()) {
            EXPECT_EQ(image.maskWidth, expected.maskWidth);
            EXPECT_EQ(image.maskHeight, expected.maskHeight);
            EXPECT_EQ(image.maskBitsPerComponent, expected.maskBitsPerComponent);
        }
        if (expected.maskFilter == "JPXDecode") {
            EXPECT_EQ(image.maskStream.substr(0, kJp2Signature.size()), kJp2Signature);
        }
    }
}

// Each row names the edge it tests. Images are mostly drawn at 72 points, one inch, so their pixel
// width is also their dpi, and at target 150 they shrink to 150 pixels.
const OptimizerCase kOptimizerCases[] = {
    {"LargeImageAt864Dpi",
     [](TestPdfWriter& w) {
         // 3000 pixels over 250 points are 3000 * 72 / 250 = 864 dpi. The new side is 250 / 72 *
         // 150 = 520.8, cut to 520. The source also has a Decode array, which must be gone
         // afterwards.
         TestPdfImage image = Image(3000, 3000, 1);
         image.decode = true;
         const int id = w.AddImage(image);
         w.AddPage(600, 800, DrawImage("Im0", 100, 100, 250, 250), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "JPXDecode", 520, 520, "DeviceGray")}},
    {"LargestUseDecides",
     [](TestPdfWriter& w) {
         // Drawn at 144 points the image has 600 dpi and could shrink to 300 pixels, but at 432
         // points it has 200 dpi and needs 900. Going by the smaller use would leave the larger
         // one with 50 dpi.
         const int id = w.AddImage(Image(1200, 1200, 3));
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 144, 144) + DrawImage("Im0", 100, 200, 432, 432), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "JPXDecode", 900, 900, "DeviceRGB")}},
    {"LargestUseOnAnotherPage",
     [](TestPdfWriter& w) {
         // The larger use comes on the second page, so every page must be measured before the
         // shared image is replaced.
         const int id = w.AddImage(Image(1200, 1200, 3));
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 144, 144), {{"Im0", id}});
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 432, 432), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "JPXDecode", 900, 900, "DeviceRGB")}},
    {"ExactlyAtTheTarget",
     [](TestPdfWriter& w) {
         // 300 pixels over 2 inches are exactly 150 dpi. Only images above the target are touched,
         // so this one keeps its filter and size.
         const int id = w.AddImage(Image(300, 300, 3));
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 144, 144), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "FlateDecode", 300, 300, "DeviceRGB")}},
    {"TargetZero",
     [](TestPdfWriter& w) {
         const int id = w.AddImage(Image(600, 600, 3));
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
     },
     0,
     {Expect("Im0", "FlateDecode", 600, 600, "DeviceRGB")}},
    {"NeverDrawn",
     [](TestPdfWriter& w) {
         // The page lists the image as a resource but never draws it, so there is no shown size to
         // reduce it to.
         const int id = w.AddImage(Image(600, 600, 3));
         w.AddPage(600, 800, FillRectangle(1, 0, 0, 10, 10, 50, 50), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "FlateDecode", 600, 600, "DeviceRGB")}},
    {"SixteenBitImageKeptItsSoftMaskReduced",
     [](TestPdfWriter& w) {
         // The mask is handled apart from its image: the 16-bit pixels stay as they are while the
         // 8-bit mask goes from 600 to 150 pixels.
         TestPdfImage image = Image(600, 600, 3, 16);
         image.softMask = w.AddImage(TestSoftMask(600, 600));
         const int id = w.AddImage(image);
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
     },
     150,
     {WithMask(Expect("Im0", "FlateDecode", 600, 600, "DeviceRGB"), "JPXDecode", 150, 150)}},
    // Text before the image (the walk loads no font), and an image drawn at 144 points inside a
    // form whose matrix halves it: shown at 72 points, 600 dpi. The page lists the image too, only
    // to be read back; its contents draw the form alone.
    {"ImageInAScaledFormAfterText",
     [](TestPdfWriter& w) {
         // The form's matrix counts: 72 points give 150 pixels, while the 144 points written in
         // the form would give 300.
         const int image = w.AddImage(Image(600, 600, 3));
         const int form = w.AddForm(DrawImage("Im0", 0, 0, 144, 144), {0.5f, 0, 0, 0.5f, 0, 0}, {{"Im0", image}});
         w.AddPage(600, 800, "BT /F1 12 Tf 10 700 Td (Headline) Tj ET q 1 0 0 1 100 100 cm /Fm0 Do Q",
                   {{"Fm0", form}, {"Im0", image}});
     },
     150,
     {Expect("Im0", "JPXDecode", 150, 150, "DeviceRGB")}},
    // An image in the cell of a tiling pattern, 72 points in the cell, the pattern's matrix halving
    // it: shown at 36 points, 1200 dpi. The cells are drawn in the page's pattern space, so the
    // page's own doubling at the fill does not count.
    {"ImageInATilingPatternIsMeasuredInPatternSpace",
     [](TestPdfWriter& w) {
         // 36 points are half an inch, so 75 pixels; with the page's doubling counted the result
         // would be 150.
         const int image = w.AddImage(Image(600, 600, 3));
         const int pattern = w.AddTilingPattern(DrawImage("Im0", 0, 0, 72, 72), {0.5f, 0, 0, 0.5f, 0, 0}, 72,
                                                {{"Im0", image}});
         w.AddPage(600, 800, "q 2 0 0 2 0 0 cm /Pattern cs /P0 scn 0 0 200 200 re f Q", {{"Im0", image}}, {},
                   {{"Pattern", "P0", pattern}});
     },
     150,
     {Expect("Im0", "JPXDecode", 75, 75, "DeviceRGB")}},
    // An image in the group of a soft mask, 72 points in the group, set while the page draws at half
    // size: shown at 36 points, 1200 dpi.
    {"ImageInASoftMaskGroup",
     [](TestPdfWriter& w) {
         // The page's scale at the moment gs sets the mask applies to the group. Without it the
         // image would measure 72 points and keep 150 pixels instead of 75.
         const int image = w.AddImage(Image(600, 600, 1));
         const int group = w.AddForm(DrawImage("Im0", 0, 0, 72, 72), {1, 0, 0, 1, 0, 0}, {{"Im0", image}});
         const int state = w.AddSoftMaskState(group);
         w.AddPage(600, 800, "q 0.5 0 0 0.5 0 0 cm /GS0 gs 0 0 1 rg 0 0 100 100 re f Q", {{"Im0", image}}, {},
                   {{"ExtGState", "GS0", state}});
     },
     150,
     {Expect("Im0", "JPXDecode", 75, 75, "DeviceGray")}},
    {"OneBitImageKept",
     [](TestPdfWriter& w) {
         // At 600 dpi this image is well above the target, so it is its single bit per pixel that
         // exempts it.
         const int id = w.AddImage(Image(600, 600, 1, 1));
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "CCITTFaxDecode", 600, 600, "DeviceGray")}},
    {"EightBitImageAndItsSoftMaskReduced",
     [](TestPdfWriter& w) {
         // The mask has half the pixels of its image, thus 300 dpi over the same area, and both
         // end at 72 / 72 * 150 by 48 / 72 * 150, or 150 by 100.
         TestPdfImage image = Image(600, 400, 3);
         image.softMask = w.AddImage(TestSoftMask(300, 200));
         const int id = w.AddImage(image);
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 48), {{"Im0", id}});
     },
     150,
     {WithMask(Expect("Im0", "JPXDecode", 150, 100, "DeviceRGB"), "JPXDecode", 150, 100)}},
    {"StencilMaskStaysOneBit",
     [](TestPdfWriter& w) {
         // The image shrinks to 150 pixels while its one-bit mask keeps 600. The two sizes may
         // differ because a mask is stretched over the same area as its image.
         TestPdfImage stencil = Image(600, 600, 1, 1);
         stencil.imageMask = true;
         TestPdfImage image = Image(600, 600, 3);
         image.stencilMask = w.AddImage(stencil);
         const int id = w.AddImage(image);
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
     },
     150,
     {WithMask(Expect("Im0", "JPXDecode", 150, 150, "DeviceRGB"), "CCITTFaxDecode", 600, 600, 1)}},
    {"ColourKeyedImageKeepsItsAlpha",
     [](TestPdfWriter& w) {
         // The row has no WithMask, so the result must not gain a separate mask object.
         TestPdfImage image = Image(600, 600, 3);
         image.colourKey = true;
         const int id = w.AddImage(image);
         w.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
     },
     150,
     {Expect("Im0", "JPXDecode", 150, 150, "DeviceRGB")}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, VyPDFOptimizerCaseTest, ::testing::ValuesIn(kOptimizerCases),
                         [](const ::testing::TestParamInfo<OptimizerCase>& info) { return info.param.name; });

struct QualityCase {
    int quality;
    int wavelet; // 0 irreversible, 1 reversible (the encoder's lossless default)
};

void PrintTo(const QualityCase& row, std::ostream* out)
{
    *out << "quality " << row.quality;
}

class VyPDFOptimizerQualityTest : public VyPDFOptimizerTest, public ::testing::WithParamInterface<QualityCase> {};

// Qualities outside 2 to 100 must leave the encoder at its lossless default, visible as the
// reversible wavelet; the rows test both sides of each limit. One quality layer is expected in
// either case.
TEST_P(VyPDFOptimizerQualityTest, OnlyQualitiesFrom2To100ReachTheEncoder)
{
    {
        TestPdfWriter writer;
        const int id = writer.AddImage(Image(400, 400, 3));
        // 400 pixels on one inch are 400 dpi, above the target of 200, so the image is re-encoded
        // whatever the quality.
        writer.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
        writer.Save(InputPath());
    }
    ASSERT_TRUE(Optimise(200, GetParam().quality));
    const TestPdfImageInfo image = ReadTestPdfImage(OutputPath(), 0, "Im0");
    ASSERT_EQ(image.filter, "JPXDecode");
    const auto [wavelet, layers] = WaveletAndLayers(image.rawStream);
    EXPECT_EQ(wavelet, GetParam().wavelet);
    EXPECT_EQ(layers, 1);
}

INSTANTIATE_TEST_SUITE_P(Qualities, VyPDFOptimizerQualityTest,
                         ::testing::Values(QualityCase{0, 1}, QualityCase{101, 1}, QualityCase{1, 1},
                                           QualityCase{2, 0}, QualityCase{50, 0}, QualityCase{100, 0}));

// Compares the same image written losslessly (quality 0) and at quality 10; the lossy stream must
// be less than a fifth of the lossless one.
TEST_F(VyPDFOptimizerTest, LossyQualityShrinksTheStream)
{
    {
        TestPdfWriter writer;
        const int id = writer.AddImage(Image(400, 400, 3));
        writer.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72), {{"Im0", id}});
        writer.Save(InputPath());
    }
    ASSERT_TRUE(Optimise(200, 0));
    // The size is taken before the second run, which writes to the same output path.
    const std::size_t lossless = ReadTestPdfImage(OutputPath(), 0, "Im0").rawStream.size();
    ASSERT_TRUE(Optimise(200, 10));
    const std::size_t lossy = ReadTestPdfImage(OutputPath(), 0, "Im0").rawStream.size();
    EXPECT_LT(lossy * 5, lossless);
}

// A file without images must still be saved with its contents compressed and its duplicate objects
// merged. The two dictionaries have equal content but different numbers in the input.
TEST_F(VyPDFOptimizerTest, SavesMergedAndCompressedWithoutAnyImageChange)
{
    {
        TestPdfWriter writer;
        const int first = writer.AddDictionary(7);
        const int second = writer.AddDictionary(7);
        ASSERT_NE(first, second);
        writer.AddPage(600, 800, FillRectangle(0, 0, 1, 10, 10, 100, 100), {}, {{"First", first}, {"Second", second}});
        writer.Save(InputPath(), false);
    }
    // The input must be uncompressed, or finding FlateDecode later would prove nothing about the
    // optimizer.
    ASSERT_EQ(ReadTestPdfPage(InputPath(), 0, "First").contentFilter, "");

    ASSERT_TRUE(Optimise(150));
    const TestPdfPageInfo first = ReadTestPdfPage(OutputPath(), 0, "First");
    const TestPdfPageInfo second = ReadTestPdfPage(OutputPath(), 0, "Second");
    EXPECT_EQ(first.contentFilter, "FlateDecode");
    // Two zeros would also compare equal, so a real reference is required before the two numbers
    // are compared.
    EXPECT_NE(first.referenceNumber, 0);
    EXPECT_EQ(first.referenceNumber, second.referenceNumber);
}

// One image that cannot be decoded fails the whole run, although the other could be reduced, and
// no partly optimised file may appear.
TEST_F(VyPDFOptimizerTest, FailingImageWritesNoFile)
{
    {
        TestPdfWriter writer;
        const int good = writer.AddImage(Image(600, 600, 3));
        TestPdfImage broken = Image(600, 600, 3);
        broken.rawFilter = "JPXDecode";
        broken.rawData = "this is no JPEG 2000 data at all";
        const int bad = writer.AddImage(broken);
        writer.AddPage(600, 800, DrawImage("Im0", 0, 0, 72, 72) + DrawImage("Im1", 100, 100, 72, 72),
                       {{"Im0", good}, {"Im1", bad}});
        writer.Save(InputPath());
    }
    EXPECT_FALSE(Optimise(150));
    EXPECT_FALSE(std::filesystem::exists(OutputPath()));
}

// Optimize after a failed Open must return false and write nothing. The same object then tries an
// empty file, which exists but is no PDF.
TEST_F(VyPDFOptimizerTest, OpenFailsForMissingOrBrokenFiles)
{
    VyPDFOptimizer optimizer(150, 50);
    EXPECT_FALSE(optimizer.Open(Utf8ToUtf16((folder_.Path() / "missing.pdf").string())));
    EXPECT_FALSE(optimizer.Optimize(Utf8ToUtf16(OutputPath())));
    EXPECT_FALSE(std::filesystem::exists(OutputPath()));

    TestTemporaryHome::WriteFile(InputPath(), "");
    EXPECT_FALSE(optimizer.Open(Utf8ToUtf16(InputPath())));
}

TEST_F(VyPDFOptimizerTest, OpenRaisesExistsWhenTheFileCannotBeTested)
{
    const std::filesystem::path loop = folder_.Path() / "loop";
    // A link that points to itself cannot be resolved, so testing a path below it is an error and
    // not a plain "not there". Open lets that exception out instead of returning false.
    std::filesystem::create_symlink(loop, loop);
    VyPDFOptimizer optimizer(150, 50);
    try {
        (void)optimizer.Open(Utf8ToUtf16((loop / "page.pdf").string()));
        FAIL() << "no file-system error";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("exists"), std::string::npos);
    }
}

// mutool reads the optimised file independently of the code that wrote it.
TEST_F(VyPDFOptimizerTest, MutoolSeesTheNewJpxImages)
{
    {
        TestPdfWriter writer;
        TestPdfImage rgb = Image(1200, 800, 3);
        rgb.softMask = writer.AddImage(TestSoftMask(1200, 800));
        rgb.decode = true;
        const int colour = writer.AddImage(rgb);
        const int grey = writer.AddImage(Image(3000, 3000, 1));
        // Im0 has 1200 pixels over 2 inches, 600 dpi, and shrinks to 300 by 200. Im1 is drawn at
        // 250 points on both pages and shrinks to 520.
        writer.AddPage(600, 800, DrawImage("Im0", 0, 0, 144, 96) + DrawImage("Im1", 200, 200, 250, 250),
                       {{"Im0", colour}, {"Im1", grey}});
        writer.AddPage(300, 300, DrawImage("Im1", 0, 0, 250, 250), {{"Im1", grey}});
        writer.Save(InputPath());
    }
    ASSERT_TRUE(Optimise(150));

    int status = 0;
    // The path is quoted for the shell. If mutool cannot be run, the shell's nonzero exit code
    // stops the test here.
    const std::string info = CommandOutput("mutool info -I '" + OutputPath() + "'", status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_NE(info.find("[ JPX ] 300x200"), std::string::npos) << info;
    EXPECT_NE(info.find("[ JPX ] 520x520"), std::string::npos) << info;

    struct Shown {
        const char* name;
        int width;
        int height;
        const char* colourSpace;
    };
    for (const Shown& shown : {Shown{"Im0", 300, 200, "/DeviceRGB"}, Shown{"Im1", 520, 520, "/DeviceGray"}}) {
        SCOPED_TRACE(shown.name);
        // The number is looked up in the output, since saving may give objects other numbers than
        // the writer did.
        const int number = ReadTestPdfImage(OutputPath(), 0, shown.name).objectNumber;
        const std::string object =
            CommandOutput("mutool show '" + OutputPath() + "' " + std::to_string(number), status);
        ASSERT_EQ(status, 0) << object;
        EXPECT_NE(object.find("/Filter /JPXDecode"), std::string::npos) << object;
        EXPECT_NE(object.find("/Width " + std::to_string(shown.width)), std::string::npos) << object;
        EXPECT_NE(object.find("/Height " + std::to_string(shown.height)), std::string::npos) << object;
        EXPECT_NE(object.find(std::string("/ColorSpace ") + shown.colourSpace), std::string::npos) << object;
        EXPECT_NE(object.find("/BitsPerComponent 8"), std::string::npos) << object;
        // The lookahead lets /DecodeParms pass, and /JPXDecode does not match because its slash is
        // not directly before Decode.
        EXPECT_FALSE(std::regex_search(object, std::regex("/Decode(?!Parms)"))) << object;
    }

    // Drawing forces the image data to be decoded, and the output is searched as well because a
    // message can appear although the exit code is 0.
    const std::string drawn = CommandOutput("mutool draw -q -o /dev/null '" + OutputPath() + "'", status);
    EXPECT_EQ(status, 0) << drawn;
    EXPECT_EQ(drawn.find("error"), std::string::npos) << drawn;
}

} // namespace
