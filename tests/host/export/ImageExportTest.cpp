// Image export at native size, as the plug-ins do it: the placed image's attributes read, wanted
// attributes on an image-attributes object of their own, the rows read through the image reader
// and written with GraphicsMagick at the image's size and resolution.

#include "../links/LinksTestPlugIn.h"

#include "host/links/IImageAttributes.h"
#include "host/links/IImageReadFormat.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"

#include <Magick++.h>
#include <gtest/gtest.h>

namespace imageexporttest {
namespace {

using namespace hs;

// Places a 30 by 20 raster and carries it through to a PNG file, checking what comes out against
// what went in. The attributes read from the placed image drive the later steps: they choose the
// pixel format, fill a second attributes object that tells the reader what to deliver, size the
// pixel buffer and set the written image's dimensions and density. A case gives the source's alpha
// and colour kind with the pixel map expected for it.
struct ExportCase {
  bool alpha;
  bool cmyk;
  const char* map;
};

class ImageExport : public ::testing::TestWithParam<ExportCase> {
protected:
  linkstest::LinksFixture fixture_;
  layouttest::LayoutDocument doc_;
};

TEST_P(ImageExport, WritesThePlacedImageAtItsOwnSizeAndResolution) {
  const ExportCase& c = GetParam();
  const std::string source = c.cmyk ? "source.jpg" : "source.png";
  const UID content = fixture_.Place(doc_.db, fixture_.WriteRaster(source, c.cmyk ? "JPEG" : "PNG", 30, 20, 300, c.alpha, c.cmyk),
                                     doc_.a).uid;
  ASSERT_NE(content, kInvalidUID);
  // The attributes belong to the image data object that the placed item refers to, while the
  // reader further down opens the placed item itself.
  const UID data = InterfacePtr<IPlacedImage>(UIDRef(doc_.db, content), IID_IPLACEDIMAGE)->GetImageDataUID();
  InterfacePtr<IImageAttributes> attributes(UIDRef(doc_.db, data), IID_IIMAGEATTRIBUTES);
  ASSERT_TRUE(attributes);
  uint32 width = 0, height = 0, space = 0, channels = 0, xRes = 0, yRes = 0;
  attributes->GetTag(kImageTagWidth, &width);
  attributes->GetTag(kImageTagHeight, &height);
  attributes->GetTag(kImageTagColorSpace, &space);
  attributes->GetTag(kImageTagChannels, &channels);
  attributes->GetTag(kImageTagXResolution, &xRes);
  attributes->GetTag(kImageTagYResolution, &yRes);
  // A channel beyond the colour space's own components selects four bytes a pixel: space 2 with 3
  // channels gives 3 > 3, so RGB; space 4 with 4 channels gives 4 > 4, so RGB too.
  const uint32 components = space == 1 ? 1 : space == 2 ? 3 : space == 4 ? 4 : space == 8 ? 3 : 0;
  const int32 bytesPerPixel = channels > components ? 4 : 3;
  EXPECT_EQ(bytesPerPixel == 4 ? "RGBA" : "RGB", std::string(c.map));

  InterfacePtr<IImageAttributes> wanted(CreateObject2<IImageAttributes>(kImageDataBoss));
  ASSERT_TRUE(wanted) << "the caller's own attributes object";
  for (const auto& [tag, value] : std::vector<std::pair<int32, uint32>>{
           {kImageTagWidth, width}, {kImageTagHeight, height}, {kImageTagBitsPerChannel, 8}, {kImageTagColorSpace, 2},
           {kImageTagChannels, uint32(bytesPerPixel)}, {kImageTagAlpha, 1}, {kImageTagXResolution, xRes},
           {kImageTagYResolution, yRes}, {kImageTagOrientation, 1}, {kImageTagLayout, 0}}) {
    wanted->SetTag(tag, value);
  }
  InterfacePtr<IImageReadFormat> reader(CreateObject2<IImageReadFormat>(kImageReaderBoss));
  ASSERT_TRUE(reader->Open(UIDRef(doc_.db, content), wanted, 0, 128));
  ASSERT_EQ(reader->GetBytesPerPixel(), bytesPerPixel);
  // Sized for packed rows, here 30 * 3 = 90 bytes each and 1,800 in all; the format check above
  // must pass first, or the read could overrun the buffer.
  std::vector<uchar> pixels(std::size_t(width) * height * bytesPerPixel);
  ASSERT_EQ(reader->ReadRows(0, int32(height), pixels.data()), int32(height));
  reader->Close();

  Magick::Image image(width, height, bytesPerPixel == 4 ? "RGBA" : "RGB", Magick::CharPixel, pixels.data());
  image.resolutionUnits(Magick::PixelsPerInchResolution);
  // Resolutions are 16.16 fixed point, so 300u << 16 becomes 300 here and a fraction is dropped.
  image.density(Magick::Geometry(xRes >> 16, yRes >> 16));
  const std::filesystem::path out = fixture_.Path("exported.png");
  image.write(out.string());

  Magick::Image check(out.string());
  EXPECT_EQ(check.columns(), 30u);
  EXPECT_EQ(check.rows(), 20u);
  // PNG stores pixels per metre, so 300 per inch may read back as 118.11 per centimetre; times
  // 2.54 that is 299.9994, which the added 0.5 rounds to 300.
  const double perInch = check.resolutionUnits() == Magick::PixelsPerCentimeterResolution ? 2.54 : 1.0;
  EXPECT_EQ(int(check.xResolution() * perInch + 0.5), 300);
  EXPECT_EQ(xRes, 300u << 16);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageExport,
                         ::testing::Values(ExportCase{false, false, "RGB"}, ExportCase{false, true, "RGB"}));

}  // namespace
}  // namespace imageexporttest
