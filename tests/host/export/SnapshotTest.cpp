// Snapshots of page items: raw pixels follow every visible change, PNG output at the size rule,
// hidden items, placeholders for PostScript and out-of-date links, pictures whose file is gone drawn
// from the document's proxy, and items without geometry.

#include "../links/LinksTestPlugIn.h"

#include "host/database/IDataBase.h"
#include "host/export/SnapshotImageAccessor.h"
#include "host/export/SnapshotUtilsEx.h"
#include "host/layout/IGeometry.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IContentProxy.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/IItemVisibility.h"
#include "host/swatches/SwatchIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace snapshottest {
namespace {

using namespace hs;

// The raw rows as the plug-ins take them: scale 1, 72 dpi, row bytes times the height.
std::string RawSnapshot(const UIDRef& item) {
  // Scale 1 at 72 dpi gives one pixel per point, so a frame of 100 x 100 pt yields 100 rows of 100
  // pixels.
  SnapshotUtilsEx snapshot(item, 1.0, 1.0, 72.0, 72.0, 0.0, 1, kFalse, kFalse);
  // A failed draw comes back as an empty string, which the last test expects for a story.
  if (snapshot.Draw(0x1000, 0, 7.0, 0, 3, nullptr, nullptr, 1) != kSuccess) return {};
  std::unique_ptr<SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
  const PMRect bounds = accessor->GetBounds();
  // The height comes from the bounds, so this size holds only while one point is one pixel. Frame
  // a gives 300 bytes x 100 rows = 30,000 bytes.
  const std::size_t size = std::size_t(accessor->GetRowBytes()) * std::size_t(std::abs(bounds.bottom - bounds.top));
  // The bytes are copied into the string, so the result outlives the accessor and the snapshot,
  // which both end with this function.
  return std::string(reinterpret_cast<const char*>(accessor->GetBaseAddr()), size);
}

// "width height" of a PNG file as GraphicsMagick's own command reads it.
std::string IdentifySize(const std::filesystem::path& file) {
  // The quotes keep a path with spaces in one piece. The format adds the image type as a third
  // word, as in "101 40 PNG", and the error output is merged in so that a failing comparison shows
  // what the command said.
  const std::string command = "gm identify -format '%w %h %m' '" + file.string() + "' 2>&1";
  // The pointer closes the pipe on every way out. When popen fails it holds null, pclose is not
  // called, the loop below is skipped and the result is empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Fixture with a fresh document for each test. Most tests fill frame a and place a file in it,
// change one thing, and then compare whole raw snapshots or single pixels.
class Snapshots : public ::testing::Test {
protected:
  UIDRef Ref(UID uid) { return UIDRef(doc_.db, uid); }
  // Returns the UID of the placed content, not of the frame. Proxy, visibility and matrix are set
  // on that content, while the snapshots are taken of the frame.
  UID PlaceImage(UID frame, const std::string& name) {
    return doc_.builder.AddPlacedFile(frame, IDFile(fixture_.WriteRaster(name, "PNG", 40, 20)));
  }
  void Fill(UID item, const std::vector<PMReal>& rgb) {
    // Each call adds a new swatch, and the counter keeps the names apart (S1, S2, ...). Components
    // run from 0 to 1, so {0, 0, 1} is read back as the pixel 0, 0, 255.
    const UID swatch = doc_.builder.AddSwatch("S" + std::to_string(++swatches_), kColorSpaceRGB, rgb);
    InterfacePtr<IFillData>(Ref(item), IID_IFILLDATA)->SetFillSwatch(swatch);
  }
  // The pixel (x, y) of a raw snapshot taken at 72 dpi.
  static std::array<int, 3> PixelAt(const UIDRef& item, int x, int y) {
    // The accessor is asked for without a call to Draw, unlike in RawSnapshot. The item must have
    // geometry: for others the accessor is null, as the last test shows, and the next lines would
    // read through it.
    SnapshotUtilsEx snapshot(item, 1.0, 1.0, 72.0, 72.0);
    std::unique_ptr<SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
    // Rows are found by the row bytes, not by width x 3, because rows are padded to a multiple of
    // four bytes. Pixel (10, 10) of a row of 300 bytes starts at 10 x 300 + 10 x 3 = 3030.
    const uchar* p = accessor->GetBaseAddr() + y * accessor->GetRowBytes() + x * 3;
    return {p[0], p[1], p[2]};
  }

  // Members are built from top to bottom and destroyed in reverse, so the document goes before the
  // links fixture that wrote its files.
  linkstest::LinksFixture fixture_;
  layouttest::LayoutDocument doc_;
  int swatches_ = 0;
};

TEST_F(Snapshots, RawPixelsChangeWithEveryVisibleChangeOnly) {
  const std::filesystem::path file = fixture_.WriteRaster("picture.png", "PNG", 40, 20);
  const UID content = doc_.builder.AddPlacedFile(doc_.a, IDFile(file));
  ASSERT_NE(content, kInvalidUID);
  Fill(doc_.a, {0, 0, 1});
  const std::string first = RawSnapshot(Ref(doc_.a));
  // 100 pixels x 3 bytes = 300 is already a multiple of four, so these rows carry no padding.
  ASSERT_EQ(first.size(), std::size_t(300 * 100)) << "100 x 100 pt at 72 dpi: 300 bytes a row";
  // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print 30,000 raw bytes on
  // a failure.
  EXPECT_TRUE(RawSnapshot(Ref(doc_.a)) == first) << "unchanged";

  std::string last = first;
  // Compares with the snapshot before it, not with the first one, and then moves on, so each step
  // has to change the picture by itself. The size must stay the same, since none of the steps
  // touches the frame's own bounds.
  const auto expectChanged = [&](const char* what) {
    const std::string now = RawSnapshot(Ref(doc_.a));
    EXPECT_EQ(now.size(), first.size()) << what;
    EXPECT_TRUE(now != last) << what;
    last = now;
  };
  // Only the content's matrix within the frame changes. The frame stays put, so the difference can
  // come only from its contents.
  PMMatrix moved = layout::InnerToParent(doc_.db, content);
  moved.Translate(1, 0);
  doc_.builder.SetInnerToParent(content, moved);
  expectChanged("content moved by 1 pt");
  Fill(doc_.a, {0, 1, 0});
  expectChanged("another fill");
  // Overwrites the file under the same path without updating the link, so the document still
  // refers to the earlier file state.
  fixture_.WriteRaster("picture.png", "PNG", 30, 30);
  expectChanged("the linked file changed (the link out of date)");
  // With no further change the last picture must repeat, which shows that the differences above
  // came from the edits and not from drawing twice.
  EXPECT_TRUE(RawSnapshot(Ref(doc_.a)) == last);
}

TEST_F(Snapshots, APictureWhoseFileIsGoneIsDrawnFromTheDocumentsProxy) {
  const std::filesystem::path file = fixture_.WriteRaster("gone.png", "PNG", 40, 20);
  const UID content = doc_.builder.AddPlacedFile(doc_.a, IDFile(file));  // red, 40 x 20 pt at the top-left
  ASSERT_NE(content, kInvalidUID);
  Fill(doc_.a, {0, 0, 1});
  // The proxy belongs to the placed content, not to the frame around it.
  InterfacePtr<IContentProxy> proxy(Ref(content), IID_ICONTENTPROXY);
  ASSERT_TRUE(proxy);
  EXPECT_FALSE(proxy->GetPng().empty()) << "placing keeps a proxy";
  // Taken while the file still exists, as the reference for the picture drawn from the proxy
  // below.
  const std::string drawn = RawSnapshot(Ref(doc_.a));

  std::filesystem::remove(file);
  EXPECT_EQ(PixelAt(Ref(doc_.a), 10, 10), (std::array<int, 3>{255, 0, 0})) << "the picture, from the proxy";
  // This is the point that turns grey further down once the proxy is emptied, so it tells the
  // proxy and the placeholder apart.
  EXPECT_EQ(PixelAt(Ref(doc_.a), 20, 3), (std::array<int, 3>{255, 0, 0})) << "not the placeholder's grey";
  EXPECT_TRUE(RawSnapshot(Ref(doc_.a)) == drawn) << "drawn as with its file";

  // A document made before proxies were kept: the placeholder (grey box, crossed).
  proxy->SetPng({});
  // The point lies off the cross: the diagonals of the 40 x 20 box are at y = 10 when x = 20,
  // seven pixels below it. On a diagonal the pixel would not be the plain grey.
  EXPECT_EQ(PixelAt(Ref(doc_.a), 20, 3), (std::array<int, 3>{204, 204, 204}));
  EXPECT_EQ(PixelAt(Ref(doc_.a), 50, 50), (std::array<int, 3>{0, 0, 255})) << "the fill beside it";
}

TEST_F(Snapshots, ThePictureShowsFillImagePlaceholderAndNothingHidden) {
  Fill(doc_.a, {1, 0, 0});
  EXPECT_EQ(PixelAt(Ref(doc_.a), 50, 50), (std::array<int, 3>{255, 0, 0})) << "the fill";
  const UID content = PlaceImage(doc_.a, "red.png");  // a red picture of 40 x 20 pt at the top-left
  Fill(doc_.a, {0, 0, 1});
  EXPECT_EQ(PixelAt(Ref(doc_.a), 10, 10), (std::array<int, 3>{255, 0, 0})) << "the picture";
  EXPECT_EQ(PixelAt(Ref(doc_.a), 50, 50), (std::array<int, 3>{0, 0, 255})) << "the fill beside it";

  // The spread's area around frame a: hiding the frame leaves white paper.
  const PMRect area{90, 90, 210, 210};
  const auto spreadPixel = [&](int x, int y) {
    // Pixel (x, y) is the spread point (90 + x, 90 + y), as the area starts at 90, 90. So (60, 60)
    // is the point (150, 150), and (15, 15) is (105, 105), where the picture covers the frame.
    SnapshotUtilsEx snapshot(area, PMMatrix(), Ref(doc_.spread1), 1.0, 1.0, 72.0, 72.0, 0.0, 1, kTrue, kFalse);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // pixel.
    EXPECT_EQ(snapshot.Draw(0x1200, 1, 7.0, 1, 3, nullptr, nullptr, 1), kSuccess) << snapshot.GetError();
    std::unique_ptr<SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
    const uchar* p = accessor->GetBaseAddr() + y * accessor->GetRowBytes() + x * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(spreadPixel(60, 60), (std::array<int, 3>{0, 0, 255}));
  InterfacePtr<IItemVisibility>(Ref(doc_.a), IID_IITEMVISIBILITY)->SetHidden(kTrue);
  EXPECT_EQ(spreadPixel(60, 60), (std::array<int, 3>{255, 255, 255})) << "hidden";
  EXPECT_EQ(spreadPixel(15, 15), (std::array<int, 3>{255, 255, 255})) << "its content with it";
  // The frame must be shown again before its content is hidden; otherwise the fill could not show
  // through at (15, 15).
  InterfacePtr<IItemVisibility>(Ref(doc_.a), IID_IITEMVISIBILITY)->SetHidden(kFalse);
  InterfacePtr<IItemVisibility>(Ref(content), IID_IITEMVISIBILITY)->SetHidden(kTrue);
  EXPECT_EQ(spreadPixel(15, 15), (std::array<int, 3>{0, 0, 255})) << "the hidden picture leaves the fill";
}

TEST_F(Snapshots, APlacedPdfWhoseFileIsGoneIsDrawnFromItsProxyAndAnEpsKeepsNone) {
  const std::filesystem::path pdf = fixture_.WritePdf("page.pdf", 60, 30);  // one white page
  const UID content = doc_.builder.AddPlacedFile(doc_.a, IDFile(pdf));
  ASSERT_NE(content, kInvalidUID);
  Fill(doc_.a, {0, 0, 1});
  EXPECT_FALSE(InterfacePtr<IContentProxy>(Ref(content), IID_ICONTENTPROXY)->GetPng().empty());
  std::filesystem::remove(pdf);
  // (30, 5) is inside the 60 x 30 page but off the placeholder's cross, which would be at y = 15
  // there. White therefore cannot be mistaken for grey or for the blue fill.
  EXPECT_EQ(PixelAt(Ref(doc_.a), 30, 5), (std::array<int, 3>{255, 255, 255})) << "the white page, not the grey placeholder";
  EXPECT_EQ(PixelAt(Ref(doc_.a), 80, 40), (std::array<int, 3>{0, 0, 255})) << "the fill beside it";

  // The EPS goes into frame b, so the PDF in frame a stays as it was.
  const UID eps = doc_.builder.AddPlacedFile(doc_.b, IDFile(fixture_.WriteEps("art.eps", 100, 100)));
  ASSERT_NE(eps, kInvalidUID);
  EXPECT_TRUE(InterfacePtr<IContentProxy>(Ref(eps), IID_ICONTENTPROXY)->GetPng().empty()) << "PostScript is never drawn";
}

// The proxy's PNG header: width, height, bit depth and colour type (0 0 0 0 when it is no PNG).
std::array<uint32, 4> PngHeader(const std::vector<uchar>& png) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the signature (8) and the whole header chunk: length (4), type (4), data (13) and
  // checksum (4). Anything shorter cannot hold the fields read below.
  if (png.size() < 33 || std::string(png.begin(), png.begin() + 8) != kSignature) return {0, 0, 0, 0};
  // PNG numbers are big-endian. The bytes are widened to uint32 before the shift, so a high byte
  // of 0x80 or more does not overflow a signed int.
  const auto at = [&](std::size_t i) { return (uint32{png[i]} << 24) | (uint32{png[i + 1]} << 16) | (uint32{png[i + 2]} << 8) | png[i + 3]; };
  // The header data starts at 16, after the signature and the chunk's length and type: width at
  // 16, height at 20, then one byte each for depth and colour type.
  return {at(16), at(20), png[24], png[25]};
}

// An opaque 8-bit RGB PNG or palette PNG within the proxy's limits is kept as its own proxy, byte
// for byte; one with alpha, one over 1024 pixels a side, one padded with metadata and a JPEG get an
// opaque 8-bit RGB PNG made of them. Each is drawn from its proxy once its file is gone.
TEST_F(Snapshots, AnOpaquePngWithinTheLimitsIsItsOwnProxyOthersGetOneMade) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    // True when the proxy must equal the file byte for byte; false when it must differ from it.
    bool kept;
    uint32 proxyWidth;
    uint32 proxyColourType = 2;  // of the proxy's header: 2 RGB, 3 palette
  };
  const std::filesystem::path own = fixture_.WriteRaster("own.png", "PNG24", 40, 20);
  // Starts from the bytes of the plain RGB file, which is kept as it is, so the added chunk alone
  // makes the padded case differ.
  std::vector<uchar> padded = linkstest::ReadBytes(own);
  {
    // A text chunk of 100,000 bytes after the header, with its checksum.
    std::vector<uchar> chunk = {0x00, 0x01, 0x86, 0xA0, 't', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    // The length field 0x000186A0 = 100,000 counts the data only, which includes the keyword and
    // its zero byte. The vector also holds the 4 length and 4 type bytes, hence 8 + 100,000.
    chunk.resize(8 + 100000, 'x');
    uint32 crc = 0xFFFFFFFFu;
    // The checksum covers the type and the data but not the length, so it starts at byte 4.
    for (std::size_t i = 4; i < chunk.size(); ++i) {
      crc ^= chunk[i];
      // The subtraction makes a mask: all ones when the low bit is set, zero otherwise, so the
      // polynomial is applied only for set bits.
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    chunk.insert(chunk.end(), {uchar(crc >> 24), uchar(crc >> 16), uchar(crc >> 8), uchar(crc)});
    // Byte 33 is the first one after the header chunk, which must stay the first chunk of a PNG.
    padded.insert(padded.begin() + 33, chunk.begin(), chunk.end());
  }
  // The files are all written here, before the loop places and removes them one by one. The 1500
  // pixel picture must come down to 1024; its height is not checked.
  const Case cases[] = {
      {"opaque 8-bit RGB PNG", own, true, 40},
      {"palette PNG", fixture_.WriteRaster("palette.png", "PNG", 40, 20), true, 40, 3},
      {"PNG with alpha", fixture_.WriteRaster("alpha.png", "PNG", 40, 20, 0, true), false, 40},
      {"PNG over 1024 pixels", fixture_.WriteRaster("wide.png", "PNG", 1500, 30), false, 1024},
      {"padded PNG", fixture_.WriteBytes("padded.png", padded), false, 40},
      {"JPEG", fixture_.WriteRaster("photo.jpg", "JPEG", 40, 20), false, 40},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frames of 30 pt start 40 pt apart (300, 340, ... 500), so no case overlaps another.
    const PMReal top = 300 + 40 * row++;
    const UID frame = doc_.builder.AddFrame(doc_.spread1, {10, top, 210, top + 30}, 1);
    // Read before the file is removed below, as the comparison needs the original bytes.
    const std::vector<uchar> bytes = linkstest::ReadBytes(c.file);
    const UID content = doc_.builder.AddPlacedFile(frame, IDFile(c.file));
    ASSERT_NE(content, kInvalidUID);
    const std::vector<uchar> png = InterfacePtr<IContentProxy>(Ref(content), IID_ICONTENTPROXY)->GetPng();
    EXPECT_EQ(png == bytes, c.kept);
    const std::array<uint32, 4> header = PngHeader(png);
    EXPECT_EQ(header[0], c.proxyWidth);
    EXPECT_EQ(header[3], c.proxyColourType) << "made proxies are opaque RGB";
    // The bound also shows that the 100,000 byte text chunk was not carried over into the made
    // proxy.
    if (!c.kept) {
      EXPECT_LT(png.size(), 20000u);
    }

    std::filesystem::remove(c.file);
    const std::array<int, 3> pixel = PixelAt(Ref(frame), 10, 10);
    EXPECT_TRUE(pixel[0] >= 250 && pixel[1] <= 4 && pixel[2] <= 4)  // red, as a JPEG keeps it
        << "the picture, from the proxy: " << pixel[0] << " " << pixel[1] << " " << pixel[2];
  }
}

TEST_F(Snapshots, PostScriptDrawsThePlaceholderAndNeverRunsGhostscript) {
  const std::filesystem::path bin = fixture_.Path("bin");
  std::filesystem::create_directory(bin);
  const std::filesystem::path marker = fixture_.Path("gs-ran");
  std::ofstream(bin / "gs") << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
  std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder goes in front of the old path, so a search for gs finds the script before an
  // installed one.
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const UID eps = doc_.builder.AddPlacedFile(doc_.a, IDFile(fixture_.WriteEps("art.eps", 100, 100)));
  // In the 100 x 100 box the diagonals meet at (50, 50), and at x = 25 they pass y = 25 and y =
  // 75. So (25, 50) is plain box and (50, 50) is on the cross.
  const std::array<int, 3> inside = PixelAt(Ref(doc_.a), 25, 50);
  const std::array<int, 3> onCross = PixelAt(Ref(doc_.a), 50, 50);
  // Restored before the first ASSERT, which may leave the test early and would hand the changed
  // path on to later tests.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_NE(eps, kInvalidUID);
  EXPECT_EQ(inside, (std::array<int, 3>{204, 204, 204})) << "grey box";
  EXPECT_LT(onCross[0], 100) << "with a cross";
  EXPECT_FALSE(std::filesystem::exists(marker)) << "Ghostscript ran";
}

// One row of the size rule: points x scale x resolution / 72, with a fraction of a pixel at the
// edge taken as a whole one.
struct SizeCase {
  PMReal scale;
  PMReal resolution;
  const char* expected;  // of a frame 100.5 x 40 pt
};

class SnapshotSizes : public Snapshots, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SnapshotSizes, PngOutputDecodesAtTheSizeRule) {
  const SizeCase& c = GetParam();
  // The width is 110.5 - 10 = 100.5 pt. At scale 1 and 72 dpi it comes out as 101 pixels; doubled
  // it is exactly 201 and needs no rounding.
  const UID frame = doc_.builder.AddFrame(doc_.spread1, {10, 10, 110.5, 50}, 1);
  Fill(frame, {0, 0.5, 0});
  const std::filesystem::path file = fixture_.Path("snapshot.png");
  {
    // The block ends the stream and the snapshot before the file is read by the external command.
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite(IDFile(file)));
    ASSERT_TRUE(stream);
    SnapshotUtilsEx snapshot(Ref(frame), c.scale, c.scale, c.resolution, c.resolution, 0.0, 1, kTrue, kFalse);
    ASSERT_EQ(snapshot.Draw(0x1200, 1, 7.0, 1, 3, nullptr, nullptr, 1), kSuccess) << snapshot.GetError();
    ASSERT_EQ(snapshot.ExportImageToPNG(stream, 5), kSuccess) << snapshot.GetError();
    stream->Close();
  }
  EXPECT_EQ(IdentifySize(file), c.expected);

  // The same frame again through the accessor, which must report the size that the PNG file has.
  SnapshotUtilsEx snapshot(Ref(frame), c.scale, c.scale, c.resolution, c.resolution);
  std::unique_ptr<SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
  ASSERT_TRUE(accessor);
  // Together these three lines ask for the smallest padding to four bytes: 101 x 3 = 303 becomes
  // 304, and 402 x 3 = 1206 becomes 1208.
  EXPECT_EQ(accessor->GetRowBytes() % 4, 0);
  EXPECT_GE(accessor->GetRowBytes(), accessor->GetWidth() * 3);
  EXPECT_LT(accessor->GetRowBytes(), accessor->GetWidth() * 3 + 4);
  EXPECT_EQ(std::to_string(accessor->GetWidth()) + " " + std::to_string(accessor->GetHeight()) + " PNG", c.expected);
}

// Scale 2 at 72 dpi and scale 1 at 144 dpi must agree, since only the product of the two counts.
INSTANTIATE_TEST_SUITE_P(ScalesAndResolutions, SnapshotSizes,
                         ::testing::Values(SizeCase{1, 72, "101 40 PNG"}, SizeCase{2, 72, "201 80 PNG"},
                                           SizeCase{1, 144, "201 80 PNG"}, SizeCase{2, 144, "402 160 PNG"}));

TEST_F(Snapshots, AnItemWithoutGeometryIsAnError) {
  // One object that exists but has no geometry, and one UID that the test never creates. Both must
  // fail in the same way.
  for (UID item : {doc_.builder.AddStory(), UID{999999}}) {
    SnapshotUtilsEx snapshot(Ref(item), 1.0, 1.0, 72.0, 72.0);
    EXPECT_EQ(snapshot.Draw(0x1000, 0, 7.0, 0, 3, nullptr, nullptr, 1), kFailure);
    EXPECT_FALSE(snapshot.GetError().empty());
    // Still null after the failed draw, so a caller has to check the accessor before using it.
    EXPECT_EQ(snapshot.CreateAGMImageAccessor(), nullptr);
    InterfacePtr<IPMStream> stream(StreamUtil::CreateMemoryStreamWrite());
    EXPECT_EQ(snapshot.ExportImageToPNG(stream, 5), kFailure);
    // The failed export must not leave part of a PNG in the stream.
    EXPECT_TRUE(StreamUtil::GetWrittenBytes(stream).empty());
  }
  EXPECT_EQ(RawSnapshot(Ref(doc_.builder.AddStory())), "");
}

}  // namespace
}  // namespace snapshottest
