// Placed pictures in page PDFs: an 8-bit RGB PNG or a palette PNG goes into the PDF as its own
// compressed samples (FlateDecode, PNG predictor), an 8-bit grey or colour JPEG as its own bytes
// (DCTDecode), another picture as its decoded pixels compressed by the writer; each reads back as
// the file's pixels, and what the writer keeps between PDFs (decoded
// pictures, compressed streams) never puts one page's picture into another page's PDF. Which PNG
// files qualify.

#include "../links/LinksTestPlugIn.h"

#include "host/export/detail/PngSamples.h"
#include "host/export/detail/RenderOutput.h"
#include "host/links/detail/ContentFiles.h"
#include "host/layout/detail/LayoutModel.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pdfpicturestest {
namespace {

using namespace hs;

constexpr int32 kWidth = 40;
constexpr int32 kHeight = 30;

// A picture whose pixels tell the seed apart: rows of width × 3 bytes, no padding.
std::vector<uchar> Pattern(int seed) {
  std::vector<uchar> rgb;
  for (int32 y = 0; y < kHeight; ++y) {
    for (int32 x = 0; x < kWidth; ++x) rgb.insert(rgb.end(), {uchar(x * 6 + seed), uchar(y * 8), uchar((x ^ y) * seed)});
  }
  return rgb;
}

// A grey picture whose shades tell the seed apart.
std::vector<uchar> Shades(int seed) {
  std::vector<uchar> rgb;
  for (int32 y = 0; y < kHeight; ++y) {
    for (int32 x = 0; x < kWidth; ++x) rgb.insert(rgb.end(), 3, uchar(x * 3 + y * 2 + seed * 40));
  }
  return rgb;
}

std::vector<uchar> PngOf(const std::vector<uchar>& rgb) {
  exporting::RgbPixels pixels;
  pixels.width = kWidth;
  pixels.height = kHeight;
  pixels.rowBytes = (kWidth * 3 + 3) & ~3;
  pixels.bytes.assign(std::size_t(pixels.rowBytes) * kHeight, 0);
  for (int32 y = 0; y < kHeight; ++y)
    std::copy_n(rgb.begin() + std::ptrdiff_t(y) * kWidth * 3, kWidth * 3, pixels.bytes.begin() + std::ptrdiff_t(y) * pixels.rowBytes);
  std::vector<uchar> png;
  std::string error;
  EXPECT_TRUE(exporting::EncodePng(pixels, png, error)) << error;
  return png;
}

// A picture of twelve colours: its pixels tell the seed apart, and a palette holds them.
std::vector<uchar> FewColours(int seed) {
  std::vector<uchar> rgb;
  for (int32 y = 0; y < kHeight; ++y) {
    for (int32 x = 0; x < kWidth; ++x) rgb.insert(rgb.end(), {uchar(x / 10 * 60 + seed), uchar(y / 10 * 80), uchar(seed * 40)});
  }
  return rgb;
}

// The picture as a palette PNG written by GraphicsMagick with the coder ("PNG8": 8 bits an index;
// "PNG": as few bits as its colours take), which the PDF takes as its compressed indices in an indexed
// colour space.
std::vector<uchar> PaletteWith(const std::vector<uchar>& rgb, const char* coder, bool eightBits) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(kWidth, kHeight, "RGB", Magick::CharPixel, rgb.data());
  image.type(Magick::PaletteType);
  image.magick(coder);
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const uchar*>(blob.data());
  std::vector<uchar> png(data, data + blob.length());
  EXPECT_TRUE(png.size() > 25 && png[25] == 3) << "a palette PNG";
  EXPECT_TRUE(png.size() > 25 && (png[24] == 8) == eightBits) << "bits an index: " << int(png.size() > 25 ? png[24] : 0);
  return png;
}

std::vector<uchar> PaletteOf(const std::vector<uchar>& rgb) { return PaletteWith(rgb, "PNG8", true); }
std::vector<uchar> PackedPaletteOf(const std::vector<uchar>& rgb) { return PaletteWith(rgb, "PNG", false); }

// The picture as a BMP file, which the writer decodes and compresses itself.
std::vector<uchar> BmpOf(const std::vector<uchar>& rgb) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(kWidth, kHeight, "RGB", Magick::CharPixel, rgb.data());
  image.magick("BMP");
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const uchar*>(blob.data());
  return std::vector<uchar>(data, data + blob.length());
}

// The picture as a JPEG file written by GraphicsMagick: colour (progressive when asked), grey, or
// CMYK (which the writer decodes and compresses itself).
std::vector<uchar> JpegWith(const std::vector<uchar>& rgb, Magick::ColorspaceType space, bool progressive) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(kWidth, kHeight, "RGB", Magick::CharPixel, rgb.data());
  image.magick("JPEG");
  image.quality(90);
  if (space == Magick::GRAYColorspace) image.type(Magick::GrayscaleType);
  if (space == Magick::CMYKColorspace) image.type(Magick::ColorSeparationType);
  if (progressive) image.interlaceType(Magick::LineInterlace);
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const uchar*>(blob.data());
  return std::vector<uchar>(data, data + blob.length());
}

std::vector<uchar> JpegOf(const std::vector<uchar>& rgb) { return JpegWith(rgb, Magick::RGBColorspace, false); }
std::vector<uchar> ProgressiveJpegOf(const std::vector<uchar>& rgb) {
  return JpegWith(rgb, Magick::RGBColorspace, true);
}
std::vector<uchar> GreyJpegOf(const std::vector<uchar>& rgb) { return JpegWith(rgb, Magick::GRAYColorspace, false); }
std::vector<uchar> CmykJpegOf(const std::vector<uchar>& rgb) { return JpegWith(rgb, Magick::CMYKColorspace, false); }

// Each image of the PDF: its filter, its filter's predictor (0 when none) and its samples as 8-bit
// RGB rows (a grey image's each repeated three times).
struct PdfImage {
  std::string filter;
  int predictor = 0;
  std::vector<uchar> rgb;
};

std::vector<PdfImage> ImagesOf(const std::filesystem::path& file) {
  std::vector<PdfImage> images;
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  pdf_document* document = pdf_open_document(ctx, file.string().c_str());
  for (int num = 1; num < pdf_xref_len(ctx, document); ++num) {
    pdf_obj* object = pdf_load_object(ctx, document, num);
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Image))) {
      PdfImage image;
      image.filter = pdf_to_name(ctx, pdf_dict_get(ctx, object, PDF_NAME(Filter)));
      image.predictor = pdf_dict_get_int(ctx, pdf_dict_get(ctx, object, PDF_NAME(DecodeParms)), PDF_NAME(Predictor));
      pdf_obj* reference = pdf_new_indirect(ctx, document, num, 0);
      fz_image* decoded = pdf_load_image(ctx, document, reference);
      pdf_drop_obj(ctx, reference);
      fz_pixmap* pixmap = fz_get_pixmap_from_image(ctx, decoded, nullptr, nullptr, nullptr, nullptr);
      const int components = fz_pixmap_components(ctx, pixmap);
      if ((components == 3 || components == 1) && fz_pixmap_alpha(ctx, pixmap) == 0) {
        const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        for (int y = 0; y < fz_pixmap_height(ctx, pixmap); ++y) {
          const unsigned char* row = samples + std::ptrdiff_t(y) * fz_pixmap_stride(ctx, pixmap);
          for (int x = 0; x < fz_pixmap_width(ctx, pixmap) * components; x += components)
            image.rgb.insert(image.rgb.end(), {row[x], row[x + components / 3], row[x + components / 3 * 2]});
        }
      }
      fz_drop_pixmap(ctx, pixmap);
      fz_drop_image(ctx, decoded);
      images.push_back(std::move(image));
    }
    pdf_drop_obj(ctx, object);
  }
  pdf_drop_document(ctx, document);
  fz_drop_context(ctx);
  return images;
}

struct PictureKind {
  const char* name;
  std::vector<uchar> (*file)(const std::vector<uchar>&);
  int predictor;  // of the image in the PDF
  std::vector<uchar> (*pattern)(int seed) = Pattern;
  const char* extension = name;
  const char* filter = "FlateDecode";  // of the image in the PDF
  // A lossy file: the PDF shows the pixels the host decodes from it, each sample within `tolerance`
  // (another decoder may round the colour conversion apart); else exactly the pattern.
  bool lossy = false;
  int tolerance = 0;
};

// The largest difference of two samples; INT_MAX when the sizes differ.
int LargestDifference(const std::vector<uchar>& a, const std::vector<uchar>& b) {
  if (a.size() != b.size()) return INT_MAX;
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  return largest;
}

void PrintTo(const PictureKind& kind, std::ostream* out) { *out << kind.name; }

class PdfPictures : public ::testing::TestWithParam<PictureKind> {
protected:
  exporting::Scene PageScene(UID spread, UID page) const {
    return exporting::Scene{doc_.db, spread, kInvalidUID, layout::BoundsInSpread(doc_.db, page), DrawMode::kPDF};
  }

  linkstest::LinksFixture fixture_;
  layouttest::LayoutDocument doc_;
};

TEST_P(PdfPictures, EachPageShowsItsOwnPictureInEveryPdfMadeOfIt) {
  // Two pictures of the same size and kind, one per page.
  const PictureKind& kind = GetParam();
  const std::string extension = std::string(".") + kind.extension;
  std::vector<uchar> first = kind.pattern(1), second = kind.pattern(2);
  const std::vector<uchar> firstFile = kind.file(first), secondFile = kind.file(second);
  ASSERT_NE(fixture_.Place(doc_.db, fixture_.WriteBytes("first" + extension, firstFile), doc_.a).uid, kInvalidUID);
  ASSERT_NE(fixture_.Place(doc_.db, fixture_.WriteBytes("second" + extension, secondFile), doc_.b).uid, kInvalidUID);
  if (kind.lossy) {
    for (auto [file, pixels] : {std::pair{&firstFile, &first}, std::pair{&secondFile, &second}}) {
      int32 width = 0, height = 0;
      std::string error;
      ASSERT_TRUE(links::DecodeRaster(links::DetectContent(*file), *file, false, width, height, *pixels, error)) << error;
    }
    ASSERT_GT(LargestDifference(first, second), 4 * kind.tolerance) << "the two pictures are told apart";
  }
  const exporting::Scene page1 = PageScene(doc_.spread1, doc_.page1), page2 = PageScene(doc_.spread2, doc_.page2);

  // Each page twice, as the PDFs of two presets, then both pages in one PDF.
  const struct {
    const char* name;
    std::vector<exporting::Scene> pages;
    std::vector<const std::vector<uchar>*> shown;
  } cases[] = {
      {"one-a.pdf", {page1}, {&first}},  {"two-a.pdf", {page2}, {&second}}, {"one-b.pdf", {page1}, {&first}},
      {"two-b.pdf", {page2}, {&second}}, {"both.pdf", {page1, page2}, {&first, &second}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = fixture_.Path(c.name);
    std::string error;
    ASSERT_TRUE(exporting::WritePdf(file, c.pages, {"Preset", "Title", 0, 0}, error)) << error;
    const std::vector<PdfImage> images = ImagesOf(file);
    ASSERT_EQ(images.size(), c.shown.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i].filter, kind.filter) << "a PNG's or JPEG's own compressed samples, else the decoded pixels";
      EXPECT_EQ(images[i].predictor, kind.predictor) << "a PNG's own compressed rows, else the decoded pixels";
      EXPECT_LE(LargestDifference(images[i].rgb, *c.shown[i]), kind.tolerance)
          << "image " << i << " shows the other page's picture or other pixels";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PdfPictures,
                         ::testing::Values(PictureKind{"png", PngOf, 15}, PictureKind{"bmp", BmpOf, 0},
                                           PictureKind{"palette", PaletteOf, 15, FewColours, "png"},
                                           PictureKind{"packedpalette", PackedPaletteOf, 15, FewColours, "png"},
                                           PictureKind{"jpeg", JpegOf, 0, Pattern, "jpg", "DCTDecode", true, 2},
                                           PictureKind{"progressivejpeg", ProgressiveJpegOf, 0, Pattern, "jpg", "DCTDecode",
                                                       true, 2},
                                           PictureKind{"greyjpeg", GreyJpegOf, 0, Shades, "jpg", "DCTDecode", true, 2},
                                           PictureKind{"cmykjpeg", CmykJpegOf, 0, Pattern, "jpg", "FlateDecode", true, 0}),
                         [](const ::testing::TestParamInfo<PictureKind>& info) { return std::string(info.param.name); });

// A red picture written by GraphicsMagick in the format.
std::vector<uchar> Written(const std::string& format, bool alpha) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(20, 10), Magick::Color("red"));
  if (alpha) {
    image.matte(true);
    image.pixelColor(0, 0, Magick::Color(0, 0, MaxRGB, MaxRGB));
  }
  image.magick(format);
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const uchar*>(blob.data());
  return std::vector<uchar>(data, data + blob.length());
}

TEST(PngSamplesRead, OnlyUndamagedEightBitGreyOrRgbOrPalettePngsWithoutTransparencyQualify) {
  const std::vector<uchar> rgb = PngOf(Pattern(3));
  std::vector<uchar> badChecksum = rgb;
  badChecksum[badChecksum.size() - 20] ^= 0x55;  // inside the last image data chunk
  const std::vector<uchar> truncated(rgb.begin(), rgb.begin() + std::ptrdiff_t(rgb.size() / 2));
  const struct {
    const char* name;
    std::vector<uchar> bytes;
    bool qualifies;
  } cases[] = {
      {"RGB", rgb, true},
      {"a damaged image data chunk", badChecksum, false},
      {"cut short", truncated, false},
      {"with alpha", Written("PNG", true), false},
      {"palette", PaletteOf(FewColours(3)), true},
      {"a BMP", BmpOf(Pattern(3)), false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    exporting::PngSamples samples;
    EXPECT_EQ(samples.Read(c.bytes), c.qualifies) << c.name;
    if (c.qualifies) {
      EXPECT_EQ(samples.width, kWidth);
      EXPECT_EQ(samples.height, kHeight);
      const bool palette = std::string(c.name) == "palette";
      EXPECT_EQ(samples.colours, palette ? 1 : 3);
      EXPECT_EQ(samples.palette.size(), palette ? 12u * 3 : 0u) << "its twelve colours";
    }
  }
}

}  // namespace
}  // namespace pdfpicturestest
