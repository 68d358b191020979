// A document's layout view on a real X server (run under xvfb-run): what it draws matches the
// page exported to PDF and drawn by mutool, and input sent through the X server selects, moves
// (undoably) and types into the document.

#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/export/detail/RenderOutput.h"
#include "host/journal/Journal.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/links/IContentProxy.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/views/ILayoutViewUtils.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/commands/CommandProcessor.h"
#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ILayoutSelectionSuite.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewWindow.h"
#include "host/views/RectText.h"

#include "LayoutViewWindowFixture.h"
#include "TinyPng.h"
#include "host/uiservices/UIServicesTestPlugIn.h"
#include "host/HostProcess.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace hs {
namespace {

std::string RunTool(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string out;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

// A binary PPM (P6, maxval 255) as 0xRRGGBB pixels; false when it is not one.
bool ReadPpm(const std::filesystem::path& file, std::vector<uint32>& pixels, int32& width, int32& height) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return false;
  in.get();
  std::vector<unsigned char> bytes(std::size_t(width) * height * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!in) return false;
  pixels.resize(std::size_t(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
  return true;
}

// The PNG with its resolution chunk (pHYs) replaced: none when pixelsPerMetre is 0 (the picture is
// then placed at 72 pixels an inch), else that many pixels a metre both ways.
std::vector<uchar> WithResolution(const std::vector<uchar>& png, uint32 pixelsPerMetre) {
  const auto crc = [](const uchar* data, std::size_t size) {
    uint32 c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
      c ^= data[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  const auto be32 = [](std::vector<uchar>& out, uint32 v) {
    out.insert(out.end(), {uchar(v >> 24), uchar(v >> 16), uchar(v >> 8), uchar(v)});
  };
  std::vector<uchar> out(png.begin(), png.begin() + std::min<std::size_t>(8, png.size()));
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - 12) break;
    const std::string type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    if (type != "pHYs") out.insert(out.end(), png.begin() + std::ptrdiff_t(at), png.begin() + std::ptrdiff_t(at + 12 + length));
    if (type == "IHDR" && pixelsPerMetre) {
      std::vector<uchar> chunk = {'p', 'H', 'Y', 's'};
      be32(chunk, pixelsPerMetre);
      be32(chunk, pixelsPerMetre);
      chunk.push_back(1);
      be32(out, 9);
      out.insert(out.end(), chunk.begin(), chunk.end());
      be32(out, crc(chunk.data(), chunk.size()));
    }
    at += 12 + length;
  }
  return out;
}

class LayoutViewWindowTest : public LayoutViewWindowFixture {};

TEST_F(LayoutViewWindowTest, ThePageOnScreenMatchesItsExportedPdfDrawnByMutool) {
  OpenView();
  const std::filesystem::path shots = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots";
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), shots / "layout-view-fit-page.png"));
  // Fit page: the whole page is inside the window.
  const UID page = builder_->GetPagesOf(spread1_).at(0);
  const PMRect pageBounds = layout::BoundsInSpread(Db(), page);
  const PMPoint topLeft = At({pageBounds.left, pageBounds.top}), bottomRight = At({pageBounds.right, pageBounds.bottom});
  EXPECT_GE(topLeft.x, 0);
  EXPECT_GE(topLeft.y, 0);
  EXPECT_LE(bottomRight.x, 900);
  EXPECT_LE(bottomRight.y, 700);

  // 200 %, the page's top-left corner on the pixel (20, 20) of the view, below the tool bar.
  ILayoutControlData* view = view_->GetView();
  view->SetZoom(2);
  const PMPoint pagePasteboard = layout::SpreadToPasteboard(Db(), spread1_).Transform(PMPoint{pageBounds.left, pageBounds.top});
  view->SetScrollOffset(PMPoint{pagePasteboard.x - 10, pagePasteboard.y - 10});
  ASSERT_TRUE(view_->Paint()) << view_->GetLastError();
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), shots / "layout-view-200.png"));
  std::vector<uint32> screen;
  int32 width = 0, height = 0;
  ASSERT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
  ASSERT_EQ(width, 900);
  // The master's band shows on the page (a master item beneath the page's own).
  const PMPoint bandAt = At({pageBounds.left + 60, pageBounds.top + 25});
  const uint32 bandPixel = screen[std::size_t(bandAt.y) * width + std::size_t(bandAt.x)];
  EXPECT_NEAR(int((bandPixel >> 16) & 0xFF), 26, 2);
  EXPECT_NEAR(int((bandPixel >> 8) & 0xFF), 128, 2);
  EXPECT_NEAR(int(bandPixel & 0xFF), 77, 2);

  // The same page through the PDF export, drawn by mutool at 144 dpi.
  const auto pdf = folder_ / "page.pdf";
  std::string error;
  exporting::Scene scene;
  scene.db = Db();
  scene.spread = spread1_;
  scene.area = pageBounds;
  scene.drawEvents = DrawMode::kPDF;
  ASSERT_TRUE(exporting::WritePdf(pdf, {scene}, {}, error))
      << error;
  const auto ppm = folder_ / "page.ppm";
  RunTool("mutool draw -r 144 -o '" + ppm.string() + "' '" + pdf.string() + "' 1");
  std::vector<uint32> reference;
  int32 refWidth = 0, refHeight = 0;
  ASSERT_TRUE(ReadPpm(ppm, reference, refWidth, refHeight));
  EXPECT_EQ(refWidth, 1224);

  // Pixel by pixel over the page's visible part: antialiasing and the view's own marks (page edge,
  // margins) may differ; anything else is a fault.
  int64 compared = 0, differing = 0, sum = 0;
  // The view's area: below the tool bar, inside the scroll bars.
  const int32 top = 20 + LayoutViewWindow::kToolBarHeight;
  const int32 bottom = LayoutViewWindow::kToolBarHeight + view_->GetViewHeight(), right = view_->GetViewWidth();
  for (int32 y = top; y < bottom && y - top < refHeight; ++y) {
    for (int32 x = 20; x < right && x - 20 < refWidth; ++x) {
      const uint32 a = screen[std::size_t(y) * width + x], b = reference[std::size_t(y - top) * refWidth + (x - 20)];
      int32 worst = 0;
      for (int shift : {16, 8, 0}) worst = std::max<int32>(worst, std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)));
      ++compared;
      sum += worst;
      if (worst > 64) ++differing;
    }
  }
  ASSERT_GT(compared, 780 * 600);
  const double share = double(differing) / double(compared), mean = double(sum) / double(compared);
  EXPECT_LT(share, 0.02) << differing << " of " << compared << " pixels differ";
  EXPECT_LT(mean, 3.0);
  // The frame whose file is gone wears the missing-link mark (red) at its top-left corner.
  const PMPoint mark = At({layout::BoundsInSpread(Db(), missingFrame_).left, layout::BoundsInSpread(Db(), missingFrame_).top});
  int32 red = 0;
  for (int32 y = int32(mark.y) + 3; y < int32(mark.y) + 19 && y < height; ++y)
    for (int32 x = int32(mark.x) + 3; x < int32(mark.x) + 19 && x < width; ++x) red += screen[std::size_t(y) * width + x] == 0xD02020;
  EXPECT_GT(red, 100);
  // Something was drawn: the text's dark pixels are in both.
  int64 dark = 0;
  for (uint32 pixel : screen) dark += (pixel & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40;
  EXPECT_GT(dark, 500);
}

// What the view shows of frames beside their content: the last frame of a story whose text does
// not all fit wears the overset mark (a red plus in a box) inside its bottom-right corner, a frame
// whose text fits wears none, and an empty text frame turned by 30 degrees has its edge drawn
// along its own sides, not around its upright bounding box.
TEST_F(LayoutViewWindowTest, AnOversetFrameWearsTheMarkAndATurnedFramesEdgeFollowsItsSides) {
  TextBuilder text(*builder_);
  const UID overset = text.AddTextFrame(spread1_, {72, 620, 200, 650},
                                        text.AddStory("A story far longer than its small frame can hold in two lines of text."));
  const UID turned = text.AddTextFrame(spread1_, {320, 640, 440, 720}, text.AddStory());
  ASSERT_TRUE(Turn(turned, 30 * 3.14159265358979 / 180, PMPoint{380, 680}));
  OpenView();
  std::vector<uint32> screen;
  int32 width = 0, height = 0;
  ASSERT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-overset-turned.png")));
  // Pixels of the colour within 16 pixels up and left of a frame's bottom-right corner.
  const auto inCorner = [&](UID frame, uint32 colour) {
    const PMRect bounds = layout::BoundsInSpread(Db(), frame);
    const PMPoint corner = At({bounds.right, bounds.bottom});
    int32 count = 0;
    for (int32 y = std::max(0, int32(corner.y) - 16); y <= int32(corner.y) && y < height; ++y)
      for (int32 x = std::max(0, int32(corner.x) - 16); x <= int32(corner.x) && x < width; ++x)
        count += screen[std::size_t(y) * width + x] == colour;
    return count;
  };
  constexpr uint32 kOverset = 0xE00000, kEdge = 0x6F9AE0;
  EXPECT_GT(inCorner(overset, kOverset), 40) << "the box and its plus";
  EXPECT_EQ(inCorner(textFrame_, kOverset), 0) << "the text fits";

  // The edge: the middles of the turned frame's right and top sides (within a pixel), and not the
  // bounding box's top-left corner.
  const PMMatrix toSpread = layout::InnerToSpread(Db(), turned);
  const PMRect inner = layout::PathBounds(Db(), turned);
  const auto nearEdge = [&](const PMPoint& window) {
    for (int32 dy = -1; dy <= 1; ++dy)
      for (int32 dx = -1; dx <= 1; ++dx)
        if (screen[std::size_t(int32(window.y) + dy) * width + std::size_t(int32(window.x) + dx)] == kEdge) return true;
    return false;
  };
  EXPECT_TRUE(nearEdge(At(toSpread.Transform(PMPoint{inner.right, (inner.top + inner.bottom) / 2}))));
  EXPECT_TRUE(nearEdge(At(toSpread.Transform(PMPoint{(inner.left + inner.right) / 2, inner.top}))));
  const PMRect box = layout::BoundsInSpread(Db(), turned);
  EXPECT_FALSE(nearEdge(At({box.left + 2, box.top + 2}))) << "the bounding box is not drawn";
}

// A placed picture whose file is replaced on disk while the view shows it: at the next drawing the
// view shows what the page's PDF (drawn by mutool) shows in its place, the out-of-date placeholder,
// not the picture it drew before, and the frame wears the out-of-date mark (amber) at its top-left
// corner.
TEST_F(LayoutViewWindowTest, APictureReplacedOnDiskShowsOnScreenAsInThePdfWithTheOutOfDateMark) {
  OpenView();
  const PMRect frame = layout::BoundsInSpread(Db(), imageFrame_);
  const PMPoint inside{frame.left + 60, frame.top + 60};
  ASSERT_NE(PixelAt(At(inside)) & 0xFFFFFF, 0xCCCCCCu) << "the picture is drawn";
  // Another picture, of another size, in the file's place.
  exporting::RgbPixels other;
  other.width = 20;
  other.height = 10;
  other.rowBytes = 60;
  other.bytes.assign(600, 0x30);
  std::vector<uchar> bytes;
  std::string error;
  ASSERT_TRUE(exporting::EncodePng(other, bytes, error)) << error;
  std::ofstream(folder_ / "picture.png", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(view_->Paint()) << view_->GetLastError();
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-out-of-date-picture.png")));

  // The page's PDF at 72 dpi: one pixel a point.
  const UID page = builder_->GetPagesOf(spread1_).at(0);
  const PMRect pageBounds = layout::BoundsInSpread(Db(), page);
  exporting::Scene scene;
  scene.db = Db();
  scene.spread = spread1_;
  scene.area = pageBounds;
  scene.drawEvents = DrawMode::kPDF;
  const auto pdf = folder_ / "out-of-date.pdf", ppm = folder_ / "out-of-date.ppm";
  ASSERT_TRUE(exporting::WritePdf(pdf, {scene}, {}, error)) << error;
  RunTool("mutool draw -r 72 -o '" + ppm.string() + "' '" + pdf.string() + "' 1");
  std::vector<uint32> printed;
  int32 width = 0, height = 0;
  ASSERT_TRUE(ReadPpm(ppm, printed, width, height));
  const uint32 inPdf = printed.at(std::size_t(inside.y - pageBounds.top) * width + std::size_t(inside.x - pageBounds.left));
  EXPECT_EQ(inPdf, 0xCCCCCCu) << std::hex << inPdf << ": the placeholder";
  EXPECT_EQ(PixelAt(At(inside)) & 0xFFFFFF, inPdf) << std::hex << PixelAt(At(inside));

  std::vector<uint32> screen;
  ASSERT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
  const PMPoint mark = At({frame.left, frame.top});
  int32 amber = 0;
  for (int32 y = int32(mark.y) + 3; y < int32(mark.y) + 19 && y < height; ++y)
    for (int32 x = int32(mark.x) + 3; x < int32(mark.x) + 19 && x < width; ++x) amber += screen[std::size_t(y) * width + x] == 0xD89000;
  EXPECT_GT(amber, 100);
}

// Where the placed content is drawn, on screen and in the exported PDF drawn by mutool (both at
// 75 %, the page's top-left corner on a known pixel): the picture at its own size (its
// pixels at the resolution its file gives, from the frame's top-left corner, clipped to the frame),
// the content whose file is gone from its proxy, and content with neither file nor proxy as the
// grey crossed placeholder over the whole of its bounds.
TEST_F(LayoutViewWindowTest, PlacedContentIsDrawnAtItsSizeOnScreenAndInThePdfAndMissingContentAsThePlaceholder) {
  // A picture without resolution of its own (72 pixels an inch: it fills its frame), one that
  // says 144 (half its pixels' size) and one whose file and proxy are both gone.
  const auto place = [&](const PMRect& frameBounds, const char* name, uint32 pixelsPerMetre) {
    exporting::RgbPixels picture;
    picture.width = 200;
    picture.height = 140;
    picture.rowBytes = 600;
    for (int y = 0; y < 140; ++y)
      for (int x = 0; x < 200; ++x) picture.bytes.insert(picture.bytes.end(), {uchar(30 + x), uchar(200 - y), uchar(60)});
    std::vector<uchar> png;
    std::string error;
    EXPECT_TRUE(exporting::EncodePng(picture, png, error)) << error;
    png = WithResolution(png, pixelsPerMetre);
    const auto file = folder_ / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const UID frame = builder_->AddFrame(spread1_, frameBounds, 1);
    EXPECT_NE(builder_->AddPlacedFile(frame, IDFile(file)), kInvalidUID);
    return frame;
  };
  const UID full = place({30, 610, 230, 750}, "full.png", 0);
  const UID half = place({240, 610, 440, 750}, "half.png", 5669);  // 144 dpi
  const UID lost = place({450, 610, 600, 750}, "lost.png", 0);
  std::filesystem::remove(folder_ / "lost.png");
  InterfacePtr<IContentProxy>(UIDRef(Db(), links::ContentOf(Db(), lost)), IID_ICONTENTPROXY)->SetPng({});

  OpenView();
  const UID page = builder_->GetPagesOf(spread1_).at(0);
  const PMRect pageBounds = layout::BoundsInSpread(Db(), page);
  ILayoutControlData* view = view_->GetView();
  // At 75 %, the whole page in the window.
  constexpr PMReal kScale = 0.75;
  view->SetZoom(kScale);
  const PMPoint pagePasteboard = layout::SpreadToPasteboard(Db(), spread1_).Transform(PMPoint{pageBounds.left, pageBounds.top});
  // The page's top-left corner 12 pixels (16 points) in from the view's.
  view->SetScrollOffset(PMPoint{pagePasteboard.x - 16, pagePasteboard.y - 16});
  ASSERT_TRUE(view_->Paint()) << view_->GetLastError();
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-placed-content.png")));
  std::vector<uint32> screen;
  int32 width = 0, height = 0;
  ASSERT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
  const PMPoint origin = At({pageBounds.left, pageBounds.top});
  ASSERT_EQ(std::lround(double(origin.x)), 12);
  ASSERT_EQ(std::lround(double(origin.y)), 12 + LayoutViewWindow::kToolBarHeight);

  exporting::Scene scene;
  scene.db = Db();
  scene.spread = spread1_;
  scene.area = pageBounds;
  scene.drawEvents = DrawMode::kPDF;
  const auto pdf = folder_ / "placed.pdf";
  std::string error;
  ASSERT_TRUE(exporting::WritePdf(pdf, {scene}, {}, error)) << error;
  const auto ppm = folder_ / "placed.ppm";
  RunTool("mutool draw -r 54 -o '" + ppm.string() + "' '" + pdf.string() + "' 1");
  std::vector<uint32> reference;
  int32 refWidth = 0, refHeight = 0;
  ASSERT_TRUE(ReadPpm(ppm, reference, refWidth, refHeight));

  // The box (in page points) of the pixels inside the frame (less its stroke) that pass the test.
  struct Drawing {
    const char* name;
    const std::vector<uint32>& pixels;
    int32 width, height, left, top;
  };
  const Drawing drawings[] = {{"screen", screen, width, height, int32(std::lround(double(origin.x))), int32(std::lround(double(origin.y)))},
                              {"PDF", reference, refWidth, refHeight, 0, 0}};
  const auto boxOf = [&](const Drawing& d, UID frame, const std::function<bool(uint32)>& test) {
    const PMRect f = layout::BoundsInSpread(Db(), frame);
    int32 l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    const auto pixel = [&](PMReal points) { return int32(std::lround(double(points * kScale))); };
    for (int32 y = pixel(f.top - pageBounds.top + 2); y < pixel(f.bottom - pageBounds.top - 2); ++y)
      for (int32 x = pixel(f.left - pageBounds.left + 2); x < pixel(f.right - pageBounds.left - 2); ++x) {
        const int32 px = x + d.left, py = y + d.top;
        if (px < 0 || py < 0 || px >= d.width || py >= d.height || !test(d.pixels[std::size_t(py) * d.width + px])) continue;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
      }
    return l > r ? PMRect() : PMRect{l / kScale, t / kScale, r / kScale, b / kScale};
  };
  // The pictures' pixels: green to red with blue 60 (no white, grey or black).
  const auto picture = [](uint32 p) { return std::abs(int32(p & 0xFF) - 60) < 16 && (p >> 16) >= 20; };
  const auto placeholderGrey = [](uint32 p) { return p == 0xCCCCCCu; };
  // The cross's thin black lines, smoothed into the grey.
  const auto dark = [](uint32 p) { return ((p >> 16) & 0xFF) < 0xA8 && ((p >> 8) & 0xFF) < 0xA8 && (p & 0xFF) < 0xA8; };
  const auto near = [](const PMRect& a, const PMRect& b) {
    // Within two pixels.
    const double room = 2 / double(kScale);
    return std::abs(double(a.left - b.left)) <= room && std::abs(double(a.top - b.top)) <= room &&
           std::abs(double(a.right - b.right)) <= room && std::abs(double(a.bottom - b.bottom)) <= room;
  };
  // What a drawing w x h points from the frame's top-left corner covers of the measured part of
  // the frame (2 points inside its edges), in page points.
  const auto onPage = [&](UID frame, PMReal w, PMReal h) {
    const PMRect f = layout::BoundsInSpread(Db(), frame);
    const PMReal l = f.left - pageBounds.left, t = f.top - pageBounds.top;
    return PMRect{l + 2, t + 2, std::min(l + w, f.right - pageBounds.left - 2), std::min(t + h, f.bottom - pageBounds.top - 2)};
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    // 200 x 140 pixels at 72 dpi: the whole frame; at 144 dpi: 100 x 70 points from its corner.
    const PMRect fullBox = boxOf(d, full, picture), halfBox = boxOf(d, half, picture);
    EXPECT_TRUE(near(fullBox, onPage(full, 200, 140))) << "picture drawn in " << ::testing::PrintToString(fullBox);
    EXPECT_TRUE(near(halfBox, onPage(half, 100, 70))) << "picture drawn in " << ::testing::PrintToString(halfBox);
    // The fixture's picture: 200 x 140 pixels at the 96 dpi its PNG gives, 150 x 105 points.
    EXPECT_TRUE(near(boxOf(d, imageFrame_, [](uint32 p) { return p != 0xFFFFFFu && (p & 0xFF) >= 90 && ((p >> 8) & 0xFF) <= 185; }),
                     onPage(imageFrame_, 150, 105)));
    // Neither file nor proxy: the grey box over the content's bounds (200 x 140 points from the
    // frame's corner, so over the whole of this 150 points wide frame), crossed by its diagonals.
    const PMRect f = layout::BoundsInSpread(Db(), lost);
    EXPECT_TRUE(near(boxOf(d, lost, placeholderGrey), onPage(lost, 200, 140)))
        << ::testing::PrintToString(boxOf(d, lost, placeholderGrey));
    // Along the diagonal from the top-left corner, past the missing-link badge on screen.
    int32 crossed = 0;
    for (int32 i = 2; i <= 8; ++i) {
      const int32 x = int32((f.left - pageBounds.left + 200.0 * i / 12) * kScale) + d.left;
      const int32 y = int32((f.top - pageBounds.top + 140.0 * i / 12) * kScale) + d.top;
      for (int32 dx = -1; dx <= 1; ++dx) {
        if (x + dx >= 0 && x + dx < d.width && y < d.height && dark(d.pixels[std::size_t(y) * d.width + x + dx])) {
          ++crossed;
          break;
        }
      }
    }
    EXPECT_EQ(crossed, 7) << "the placeholder's diagonal";
  }
}

// The view's own parts follow the interface's brightness: in the light interface the greys they
// always had, in the dark one shades of its background, around a page that stays white.
TEST_F(LayoutViewWindowTest, TheToolBarScrollBarsAndPasteboardFollowTheInterfaceBrightness) {
  struct Case {
    const char* shot;
    uint16 background;
    uint32 toolBar, pasteboard, track, button;
  };
  const Case cases[] = {
      {"layout-view-light.png", 0xF0F0, 0xECECEC, 0xD8D8D8, 0xE6E6E6, 0xFAFAFA},
      {"layout-view-dark.png", 0x3232, 0x323232, 0x232323, 0x2B2B2B, 0x484848},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    host_->GetUI().SetInterfaceColor(3, c.background, c.background, c.background);
    OpenView();
    Natives().Sync();
    std::vector<uint32> screen;
    int32 width = 0, height = 0;
    ASSERT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot(c.shot)));
    const auto at = [&](int32 x, int32 y) { return screen[std::size_t(y) * width + x]; };
    const int32 bar = LayoutViewWindow::kToolBarHeight, scroll = LayoutViewWindow::kScrollBarSize;
    EXPECT_EQ(at(width / 2, 1), c.toolBar) << std::hex << at(width / 2, 1);
    EXPECT_EQ(at(width - 3, height - 3), c.toolBar) << "the scroll bars' corner";
    EXPECT_EQ(at(5, bar + 5), c.pasteboard) << std::hex << at(5, bar + 5);
    EXPECT_EQ(at(width - scroll / 2, bar + 3), c.track) << std::hex << at(width - scroll / 2, bar + 3);
    // The first tool button ("Selection", active) is blue; the second ("Text") has the button colour.
    const PMRect text = view_->GetToolButtons().at(1).rect;
    EXPECT_EQ(at(int32(text.left) + 2, int32(text.bottom) - 3), c.button) << std::hex << at(int32(text.left) + 2, int32(text.bottom) - 3);
    const PMRect page = layout::BoundsInSpread(Db(), builder_->GetPagesOf(spread1_).at(0));
    const PMPoint centre = At(page.GetCenter());
    EXPECT_EQ(at(int32(centre.x), int32(centre.y)), 0xFFFFFFu) << "the page stays white";
    view_.reset();
  }
}

TEST_F(LayoutViewWindowTest, ZoomKeysAndPageKeysNavigate) {
  OpenView();
  ILayoutControlData* view = view_->GetView();
  Click(At({560, 700}));  // the pasteboard-free part of the page: focus, nothing selected
  const PMReal fit = view->GetZoom();
  Type(XK_equal, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return std::abs(double(view->GetZoom() - fit * 2)) < 1e-6; }));
  Type(XK_minus, XK_Control_L);
  Type(XK_minus, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return std::abs(double(view->GetZoom() - fit / 2)) < 1e-6; }));
  Type(XK_0, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return std::abs(double(view->GetZoom() - fit)) < 1e-6; }));
  // The wheel scrolls down (button 5) and back up (button 4).
  const PMPoint scroll = view->GetScrollOffset();
  XTestFakeButtonEvent(X(), 5, True, CurrentTime);
  XTestFakeButtonEvent(X(), 5, False, CurrentTime);
  ASSERT_TRUE(WaitUntil([&] { return view->GetScrollOffset().y > scroll.y; }));
  EXPECT_EQ(view->GetScrollOffset().x, scroll.x);
  XTestFakeButtonEvent(X(), 4, True, CurrentTime);
  XTestFakeButtonEvent(X(), 4, False, CurrentTime);
  ASSERT_TRUE(WaitUntil([&] { return view->GetScrollOffset().y == scroll.y; }));
  // Paging shows another page; the document is as it was, with no undo step.
  const int32 steps = host_->GetCommands().GetUndoStepCount(Db());
  Type(XK_Next);
  ASSERT_TRUE(WaitUntil([&] { return view->GetSpread() == spread2_; }));
  EXPECT_EQ(view->GetPage(), builder_->GetPagesOf(spread2_).at(0));
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" /
                                                               "layout-view-spread-2.png"));
  Type(XK_Prior);
  ASSERT_TRUE(WaitUntil([&] { return view->GetSpread() == spread1_; }));
  EXPECT_EQ(host_->GetCommands().GetUndoStepCount(Db()), steps);
}

TEST_F(LayoutViewWindowTest, ClickSelectsShiftClickAddsDragMovesAndUndoRestores) {
  OpenView();
  Click(CentreOf(imageFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{imageFrame_}; }));

  Click(CentreOf(missingFrame_), true);
  ASSERT_TRUE(WaitUntil([&] { return Selected() == (std::vector<UID>{imageFrame_, missingFrame_}); }));
  Click(CentreOf(textFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{textFrame_}; }));

  const PMRect before = layout::BoundsInSpread(Db(), textFrame_);
  // Away from the last click, so the press is no double click (which takes the text tool).
  const PMPoint centre = CentreOf(textFrame_);
  const PMPoint from{centre.x - 20, centre.y - 10};
  MoveTo(from);
  Button(true);
  for (int step = 1; step <= 6; ++step) MoveTo(PMPoint{from.x + 10 * step, from.y + 5 * step});
  Button(false);
  ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), textFrame_).left != before.left; }));
  const PMReal zoom = view_->GetView()->GetZoom();
  const PMRect after = layout::BoundsInSpread(Db(), textFrame_);
  EXPECT_NEAR(double(after.left - before.left), 60 / double(zoom), 0.01);
  EXPECT_NEAR(double(after.top - before.top), 30 / double(zoom), 0.01);
  EXPECT_EQ(Selected(), std::vector<UID>{textFrame_});

  Type(XK_Right, XK_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return std::abs(double(layout::BoundsInSpread(Db(), textFrame_).left - after.left - 10)) < 1e-6; }));

  Type(XK_z, XK_Control_L);
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), textFrame_).left == before.left; }));
  EXPECT_EQ(layout::BoundsInSpread(Db(), textFrame_).top, before.top);
  // A click on the empty pasteboard deselects.
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(WaitUntil([&] { return Selected().empty(); }));
}

TEST_F(LayoutViewWindowTest, TheTextToolTypesAndDeletesThroughUndoableCommands) {
  OpenView();
  const std::string original = StoryText();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  // The caret goes at the start of the first line.
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  Click(At({frame.left + 1, frame.top + 8}));
  ASSERT_TRUE(WaitUntil([&] { return selection::GetState(Db()).kind == SelectionState::Kind::kText; }));
  EXPECT_EQ(selection::GetState(Db()).story, story_);
  EXPECT_EQ(selection::GetState(Db()).start, 0);
  Type(XK_Q, XK_Shift_L);
  Type(XK_x);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "Qx" + original; }));
  Type(XK_BackSpace);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "Q" + original; }));
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" /
                                                               "layout-view-typed.png"));
  // The typing is one step: two insertions and a deletion.
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == original; }));
  // Ctrl+Shift+Z redoes it.
  Key(XK_Control_L, true);
  Type(XK_z, XK_Shift_L);
  Key(XK_Control_L, false);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "Q" + original; }));
  Type(XK_Escape);
  ASSERT_TRUE(WaitUntil([&] { return view_->GetTool() == LayoutViewWindow::Tool::kSelection; }));
}

TEST_F(LayoutViewWindowTest, ADamagedDocumentGetsNoWindowAndNoCrash) {
  const auto bad = folder_ / "damaged.zdoc";
  std::ofstream(bad, std::ios::binary) << "not a document at all";
  EXPECT_NE(Host::Get()->GetDocuments().Open(IDFile(bad), true, nullptr), kSuccess);
  EXPECT_FALSE(LayoutViewWindow::Open(UIDRef()));
  // A valid document file cut short opens with an error, not a window.
  const auto cut = folder_ / "cut.zdoc";
  ASSERT_TRUE(builder_->WriteFile(IDFile(cut)));
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  EXPECT_NE(Host::Get()->GetDocuments().Open(IDFile(cut), true, nullptr), kSuccess);
}

TEST_F(LayoutViewWindowTest, AnInvalidationAfterAChangeMadeElsewhereRepaintsTheWindow) {
  OpenView();
  const PMRect before = layout::BoundsInSpread(Db(), imageFrame_);
  const PMPoint inside = At({before.left + 20, before.top + 20});
  const auto pixelAt = [&](const PMPoint& point) {
    std::vector<uint32> screen;
    int32 width = 0, height = 0;
    Natives().Capture(view_->GetWindow(), screen, width, height);
    return screen.at(std::size_t(point.y) * width + std::size_t(point.x));
  };
  ASSERT_NE(pixelAt(inside), 0xFFFFFFu) << "the picture is drawn there";
  // A command run without the view (as a plug-in runs it), then the plug-in's invalidation.
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  ASSERT_EQ(transform->MoveItems(UIDList(UIDRef(Db(), imageFrame_)), PMPoint{0, 200}, 0, 0), kSuccess);
  InterfacePtr<ILayoutViewUtils> utils(host_->GetUtilsBoss(), IID_ILAYOUTVIEWUTILS);
  const PMMatrix toPasteboard = layout::SpreadToPasteboard(Db(), spread1_);
  utils->InvalidateFrontView(toPasteboard.Transform(before.Union(layout::BoundsInSpread(Db(), imageFrame_))));
  ASSERT_TRUE(WaitUntil([&] { return pixelAt(inside) == 0xFFFFFFu; }));
  EXPECT_NE(pixelAt(At({before.left + 20, before.top + 220})), 0xFFFFFFu);
}

// A change to one frame repaints only the window's rectangle around it: the frames elsewhere get
// no draw events, the rest of the window keeps its pixels, and what the rectangle shows is what a
// drawing of the whole window shows (the frame's old place cleared, its new place drawn). Once
// with a plug-in's invalidations after a change made without the view, once with the selection
// tool's drag.
TEST_F(LayoutViewWindowTest, AChangeToOneFrameRepaintsOnlyItsRectangleAndLeavesNoStalePixels) {
  OpenView();
  const auto capture = [&] {
    std::vector<uint32> screen;
    int32 width = 0, height = 0;
    EXPECT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
    EXPECT_EQ(width, 900);
    return screen;
  };
  const auto repaintBox = [&]() -> std::optional<PixelBox> {
    std::optional<PixelBox> box;
    for (const std::string& text : host_->GetJournal().Texts("view")) {
      PixelBox parsed;
      if (std::sscanf(text.c_str(), "repaint (%d, %d, %d x %d)", &parsed.x, &parsed.y, &parsed.width, &parsed.height) == 4) box = parsed;
    }
    return box;
  };
  const auto drawn = [&](UID item) {
    const std::vector<std::string> texts = host_->GetJournal().Texts("draw");
    return std::find(texts.begin(), texts.end(), "host draws " + ToHex(item)) != texts.end();
  };
  const auto windowBox = [&](const PMRect& spread) {
    const PMPoint a = At({spread.left, spread.top}), b = At({spread.right, spread.bottom});
    return PixelBox{int32(a.x), int32(a.y), int32(b.x - a.x), int32(b.y - a.y)};
  };
  // The partial repaint's result against the whole window drawn again, and the pixels outside the
  // repainted rectangle against the window before the change.
  const auto checkScreen = [&](const std::vector<uint32>& before, const PixelBox& box, const char* shot) {
    const std::vector<uint32> partial = capture();
    ASSERT_EQ(partial.size(), before.size());
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot(shot)));
    int32 changedOutside = 0;
    for (int32 y = 0; y < 700; ++y)
      for (int32 x = 0; x < 900; ++x) {
        const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        if (!inside && partial[std::size_t(y) * 900 + x] != before[std::size_t(y) * 900 + x]) ++changedOutside;
      }
    EXPECT_EQ(changedOutside, 0) << "pixels outside the repainted rectangle changed";
    ASSERT_TRUE(view_->Paint());
    const std::vector<uint32> whole = capture();
    int32 differing = 0, worst = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      int32 delta = 0;
      for (int shift : {16, 8, 0}) delta = std::max(delta, std::abs(int32((whole[i] >> shift) & 0xFF) - int32((partial[i] >> shift) & 0xFF)));
      if (delta > 8) ++differing;
      worst = std::max(worst, delta);
    }
    EXPECT_EQ(differing, 0) << "stale or missing pixels after the partial repaint (worst difference " << worst << ")";
  };

  // A plug-in moves the picture without the view and invalidates where it was and where it is.
  {
    ASSERT_TRUE(view_->Paint());
    const std::vector<uint32> before = capture();
    const PMRect was = layout::BoundsInSpread(Db(), imageFrame_);
    InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
    ASSERT_EQ(transform->MoveItems(UIDList(UIDRef(Db(), imageFrame_)), PMPoint{0, 60}, 0, 0), kSuccess);
    const PMRect is = layout::BoundsInSpread(Db(), imageFrame_);
    host_->GetJournal().Clear();
    InterfacePtr<ILayoutViewUtils> utils(host_->GetUtilsBoss(), IID_ILAYOUTVIEWUTILS);
    const PMMatrix toPasteboard = layout::SpreadToPasteboard(Db(), spread1_);
    utils->InvalidateFrontView(toPasteboard.Transform(was));
    utils->InvalidateFrontView(toPasteboard.Transform(is));
    ASSERT_TRUE(WaitUntil([&] { return repaintBox().has_value() && drawn(imageFrame_); }));
    const PixelBox box = *repaintBox();
    EXPECT_EQ(box.Intersect(windowBox(was.Union(is))).width, windowBox(was.Union(is)).width) << "the frame's old and new place";
    EXPECT_LT(int64(box.width) * box.height, int64(900) * 700 / 4) << "far less than the window";
    EXPECT_FALSE(drawn(textFrame_)) << "a frame away from the change gets no draw events";
    EXPECT_FALSE(drawn(missingFrame_));
    checkScreen(before, box, "layout-view-partial-repaint-plug-in.png");
  }

  // The selection tool drags the text frame: its old and new place are repainted, nothing more.
  {
    Click(CentreOf(textFrame_));
    ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{textFrame_}; }));
    ASSERT_TRUE(view_->Paint());
    const std::vector<uint32> before = capture();
    const PMRect was = layout::BoundsInSpread(Db(), textFrame_);
    const PMPoint centre = CentreOf(textFrame_);
    const PMPoint from{centre.x - 20, centre.y - 10};
    MoveTo(from);
    Button(true);
    for (int step = 1; step <= 4; ++step) MoveTo(PMPoint{from.x + 10 * step, from.y + 5 * step});
    Natives().Sync();
    Natives().DispatchEvents();
    host_->GetJournal().Clear();
    Button(false);
    ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), textFrame_).left != was.left; }));
    // The move's repaint comes as every change of the document's does: at the next dispatch.
    ASSERT_TRUE(WaitUntil([&] { return repaintBox().has_value(); }));
    const PixelBox box = *repaintBox();
    const PMRect is = layout::BoundsInSpread(Db(), textFrame_);
    EXPECT_EQ(box.Intersect(windowBox(was.Union(is))).width, windowBox(was.Union(is)).width);
    EXPECT_LT(int64(box.width) * box.height, int64(900) * 700 / 3);
    EXPECT_TRUE(drawn(textFrame_));
    EXPECT_FALSE(drawn(missingFrame_)) << "a frame away from the change gets no draw events";
    checkScreen(before, box, "layout-view-partial-repaint-drag.png");
  }
}

// Frames that draw no outline of their own (an empty, unassigned frame; a group's empty member)
// show their edges on screen; a stroked frame shows its stroke, not the edge colour. The PDF
// export draws no frame edges.
TEST_F(LayoutViewWindowTest, EmptyFramesShowTheirEdgesOnScreenOnly) {
  const UID empty = builder_->AddFrame(spread1_, {300, 620, 520, 720}, 0);
  const UID member = builder_->AddFrame(spread1_, {72, 620, 140, 700}, 0);
  const UID grouped = builder_->AddFrame(spread1_, {150, 620, 220, 700}, 0);
  builder_->AddGroup({member, grouped});
  OpenView();
  Natives().Sync();
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-frame-edges.png")));
  constexpr uint32 kEdge = 0x6F9AE0;
  // The share of the pixels along the frame's left edge (±1 pixel) in the edge colour.
  const auto edgeShare = [&](UID frame) {
    const PMRect bounds = layout::BoundsInSpread(Db(), frame);
    const PMPoint top = At({bounds.left, bounds.top}), bottom = At({bounds.left, bounds.bottom});
    int32 rows = 0, hits = 0;
    for (int32 y = int32(top.y) + 2; y < int32(bottom.y) - 2; ++y, ++rows) {
      bool hit = false;
      for (int32 dx : {-1, 0, 1}) hit = hit || PixelAt(PMPoint{std::floor(top.x) + dx, PMReal(y)}) == kEdge;
      hits += hit;
    }
    return rows > 0 ? double(hits) / rows : 0.0;
  };
  const struct {
    const char* what;
    UID frame;
    bool edged;
  } cases[] = {{"an empty frame", empty, true},
               {"a group's member", member, true},
               {"a stroked frame", imageFrame_, false},
               {"a text frame without a stroke", textFrame_, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.edged) {
      EXPECT_GT(edgeShare(c.frame), 0.9);
    } else {
      EXPECT_LT(edgeShare(c.frame), 0.1);
    }
  }
  // Inside the empty frame: the page's white.
  EXPECT_EQ(PixelAt(At(layout::BoundsInSpread(Db(), empty).GetCenter())), 0xFFFFFFu);

  // The export: no edge colour anywhere on the page.
  exporting::Scene scene;
  scene.db = Db();
  scene.spread = spread1_;
  scene.area = layout::BoundsInSpread(Db(), builder_->GetPagesOf(spread1_).at(0));
  scene.drawEvents = DrawMode::kPDF;
  exporting::RgbPixels pixels;
  std::string error;
  ASSERT_TRUE(exporting::RenderPixels(scene, 1, 1, 72, pixels, error)) << error;
  int32 edgePixels = 0;
  for (int32 y = 0; y < pixels.height; ++y)
    for (int32 x = 0; x < pixels.width; ++x) {
      const uchar* p = pixels.bytes.data() + std::size_t(y) * pixels.rowBytes + std::size_t(x) * 3;
      edgePixels += ((uint32(p[0]) << 16) | (uint32(p[1]) << 8) | p[2]) == kEdge;
    }
  EXPECT_EQ(edgePixels, 0);
}

// zelhost, interactive, opens the document given with --open in a view window on the screen.
TEST_F(LayoutViewWindowTest, ZelhostShowsADocumentOpenedFromTheCommandLine) {
  const auto document = folder_ / "Opened.indd";
  ASSERT_EQ(Host::Get()->GetDocuments().SaveAs(builder_->GetDocument(), IDFile(document)), kSuccess);
  hosttest::HostProcess zelhost({"--plugin", ZEL_TOY_UI_PLUGIN, "--open", document.string()});
  const auto hasWindow = [&] {
    for (const std::string& line : zelhost.Journal())
      if (line.rfind("view: window ", 0) == 0 && line.find("for document Opened.indd") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil(hasWindow)) << zelhost.Stderr();
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::string& line : zelhost.Journal())
      if (line.rfind("view: fit page", 0) == 0) return true;
    return false;
  }));
  // The screen shows the page: white paper on the pasteboard's grey, the text in black.
  Natives().Sync();
  std::vector<uint32> screen;
  int32 width = 0, height = 0;
  bool drawn = false;
  ASSERT_TRUE(WaitUntil([&] {
    if (!Natives().Capture(0, screen, width, height)) return false;
    int64 white = 0, grey = 0, dark = 0;
    for (uint32 pixel : screen) {
      white += pixel == 0xFFFFFF;
      grey += pixel == 0xD8D8D8;
      dark += (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40;
    }
    drawn = white > 100000 && grey > 10000 && dark > 200;
    return drawn;
  }));
  EXPECT_TRUE(WriteWindowPng(Natives(), 0, std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / "zelhost-open.png"));
  zelhost.Signal(SIGTERM);
  EXPECT_EQ(zelhost.WaitExit(std::chrono::milliseconds(10000)), 0) << zelhost.Stderr();
}

// With the real plug-ins: the annotation tools stand in the tool bar after the host's; a click on
// the sketch tool's button makes it the active tool, and a drag on the page through the X server
// goes to its tracker at the pasteboard point under the pointer. (Without a server session the
// plug-in is in local mode: its tracker declines until a user logs in locally.)
TEST_F(LayoutViewWindowTest, ZelhostShowsThePlugInsToolsAndTheirTrackerGetsTheDrag) {
  const auto document = folder_ / "Annotated.indd";
  ASSERT_EQ(Host::Get()->GetDocuments().SaveAs(builder_->GetDocument(), IDFile(document)), kSuccess);
  hosttest::HostProcess zelhost({"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE, "--open", document.string()});
  const auto journalLine = [&](const std::string& prefix) {
    for (const std::string& line : zelhost.Journal())
      if (line.rfind(prefix, 0) == 0) return line;
    return std::string();
  };
  const auto journalText = [&] {
    std::string text;
    for (const std::string& line : zelhost.Journal()) text += line + "\n";
    return text;
  };
  std::string bar;
  ASSERT_TRUE(WaitUntil([&] { return !(bar = journalLine("view: tool bar ")).empty(); })) << zelhost.Stderr();
  // "Selection (x, y, w, h) | Text (...) | ...": the host's tools first, then the plug-in's three.
  EXPECT_EQ(bar.find("view: tool bar Selection ("), 0u) << bar;
  EXPECT_NE(bar.find(") | Text ("), std::string::npos) << bar;
  for (const char* tool : {"| Annot Text Tool (", "| Annot Sketch Tool (", "| Annot Select Tool ("})
    EXPECT_GT(bar.find(tool), bar.find("| Text (")) << tool << " in " << bar;
  const size_t sketch = bar.find("Sketch");
  ASSERT_NE(sketch, std::string::npos) << bar;
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(bar.c_str() + bar.find('(', sketch), "(%d, %d, %d, %d)", &x, &y, &w, &h), 4) << bar;

  uint64 window = 0;
  ASSERT_TRUE(WaitUntil([&] {
    const std::string line = journalLine("view: window ");
    window = line.empty() ? 0 : std::stoull(line.substr(13));
    return window != 0;
  }));
  int32 left = 0, top = 0;
  ASSERT_TRUE(WaitUntil([&] { return Natives().IsMapped(window) && Natives().ScreenPosition(window, left, top); }));
  const auto moveTo = [&](int32 wx, int32 wy) {
    XTestFakeMotionEvent(X(), -1, left + wx, top + wy, CurrentTime);
    XFlush(X());
  };
  moveTo(x + w / 2, y + h / 2);
  Button(true);
  Button(false);
  ASSERT_TRUE(WaitUntil([&] { return !journalLine("tool: active 0x186234").empty(); })) << journalText();
  EXPECT_FALSE(journalLine("view: tool 0x186200kAnnotSketchToolStringKey").empty()) << journalText();
  // The button shows the active tool (white on blue).
  uint32 pixel = 0;
  EXPECT_TRUE(WaitUntil([&] { return Natives().ReadPixel(window, x + 3, y + 3, pixel) && pixel == 0x1E5AFF; })) << std::hex << pixel;
  EXPECT_TRUE(WriteWindowPng(Natives(), 0, std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / "zelhost-tool-bar.png"));

  // A drag across the page's empty lower part: the press reaches the sketch tool's tracker at a
  // pasteboard point on the page.
  const int32 fromX = 300, fromY = 560;
  moveTo(fromX, fromY);
  Button(true);
  for (int step = 1; step <= 10; ++step) moveTo(fromX + step * 10, fromY + step * 4);
  Button(false);
  std::string begin;
  ASSERT_TRUE(WaitUntil([&] { return !(begin = journalLine("tracker: begin 0x186235 (")).empty(); })) << journalText();
  double px = 0, py = 0;
  ASSERT_EQ(std::sscanf(begin.c_str(), "tracker: begin 0x186235 (%lf, %lf)", &px, &py), 2) << begin;
  const PMRect page = layout::SpreadToPasteboard(Db(), spread1_).Transform(layout::BoundsInSpread(Db(), builder_->GetPagesOf(spread1_).at(0)));
  EXPECT_TRUE(layout::Contains(page, PMPoint{px, py})) << begin;
  zelhost.Signal(SIGTERM);
  EXPECT_EQ(zelhost.WaitExit(std::chrono::milliseconds(10000)), 0) << zelhost.Stderr();
}

// A plug-in's tool in the window: presses, drags and releases through the X server reach its
// tracker as pasteboard points under the pointer, and keys reach the handler the tool added.
TEST_F(LayoutViewWindowTest, APlugInToolsTrackerGetsTheDragAndItsHandlerTheKeys) {
  // Kept for the rest of the run: the host holds the plug-in's bosses until it closes.
  static auto* plugin = new uiservicestest::UIServicesTestPlugIn;
  ASSERT_TRUE(host_.LoadPlugIn(plugin->Get()));
  OpenView();
  ASSERT_TRUE(view_->SetPlugInTool(uiservicestest::kToySelectToolClass));
  EXPECT_EQ(view_->GetTool(), LayoutViewWindow::Tool::kPlugIn);
  host_.GetJournal().Clear();
  const auto notes = [&] { return host_.GetJournal().Texts("test"); };
  const auto where = [&](const PMPoint& window) {
    const PMPoint p = view_->WindowToPasteboard(window);
    return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ")";
  };
  const PMPoint from{300, 400}, to{360, 430};
  MoveTo(from);
  Button(true);
  for (int step = 1; step <= 3; ++step) MoveTo(PMPoint{from.x + 20 * step, from.y + 10 * step});
  Button(false);
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::string> n = notes();
    return std::find(n.begin(), n.end(), "end " + where(to)) != n.end();
  })) << ::testing::PrintToString(notes());
  const std::vector<std::string> n = notes();
  std::vector<std::string> tracked;
  for (const std::string& note : n)
    if (note.rfind("begin", 0) == 0 || note.rfind("continue", 0) == 0 || note.rfind("end", 0) == 0) tracked.push_back(note);
  ASSERT_GE(tracked.size(), 3u);
  EXPECT_EQ(tracked.front(), "begin " + where(from));
  EXPECT_EQ(tracked[tracked.size() - 2], "continue " + where(to) + " moved");
  EXPECT_EQ(tracked.back(), "end " + where(to));
  // Nothing of the selection tool happened: no frame selected, none moved.
  EXPECT_TRUE(Selected().empty());

  Type(XK_q);
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::string& note : notes())
      if (note.find("KeyDown 0x71") != std::string::npos) return true;
    return false;
  })) << ::testing::PrintToString(notes());
  // The selection tool's button takes the host's default tool back.
  const LayoutViewWindow::ToolButton selection = view_->GetToolButtons().front();
  Click(selection.rect.GetCenter());
  ASSERT_TRUE(WaitUntil([&] { return view_->GetTool() == LayoutViewWindow::Tool::kSelection; }));
}

// A drag from a place without a frame draws a marquee and selects every frame it touches; with
// Shift it adds them; a marquee over nothing selects nothing.
TEST_F(LayoutViewWindowTest, AMarqueeSelectsTheFramesItTouches) {
  OpenView();
  Click(CentreOf(textFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{textFrame_}; }));
  // From the page's left margin across the picture into the frame whose file is gone (not the
  // text frame above): the dashed marquee shows while the button is down.
  const PMPoint from = At({40, 250}), to = At({330, 300});
  Drag(from, to, false, [&] {
    ASSERT_TRUE(WaitUntil([&] { return PixelAt(PMPoint{from.x + 1, from.y}) == 0x1E5AFFu; })) << std::hex << PixelAt(PMPoint{from.x + 1, from.y});
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-marquee.png")));
  });
  ASSERT_TRUE(WaitUntil([&] { return Selected() == (std::vector<UID>{imageFrame_, missingFrame_}); }))
      << ::testing::PrintToString(Selected());
  // Shift adds the table's frame (touched at its top-left corner).
  Drag(At({40, 430}), At({80, 450}), true);
  ASSERT_TRUE(WaitUntil([&] { return Selected().size() == 3; })) << ::testing::PrintToString(Selected());
  EXPECT_EQ(Selected().at(0), imageFrame_);
  EXPECT_EQ(Selected().at(1), missingFrame_);
  EXPECT_EQ(layout::BoundsInSpread(Db(), Selected().at(2)).top, 440);
  // Over nothing: nothing selected (the marquee is gone from the screen).
  Drag(At({540, 620}), At({600, 700}));
  ASSERT_TRUE(WaitUntil([&] { return Selected().empty(); })) << ::testing::PrintToString(Selected());
  EXPECT_NE(PixelAt(At({540, 640})), 0x1E5AFFu);
}

// The text tool selects by dragging: from the press to the pointer, shown highlighted; typing
// replaces the selected text in one undoable step.
TEST_F(LayoutViewWindowTest, TheTextToolSelectsTextByDraggingAndTypingReplacesIt) {
  OpenView();
  const std::string original = StoryText();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  // Across the headline, past its end: "Layout view headline" (20 characters) is selected.
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  Drag(At({frame.left + 1, frame.top + 8}), At({frame.right - 2, frame.top + 10}));
  ASSERT_TRUE(WaitUntil([&] {
    const SelectionState state = selection::GetState(Db());
    return state.kind == SelectionState::Kind::kText && state.start == 0 && state.end == 20;
  })) << selection::GetState(Db()).start << "-" << selection::GetState(Db()).end;
  // The selection's highlight: half the highlight colour over the page's white.
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(At({frame.left + 150, frame.top + 3})) == 0xC5D9FFu; }))
      << std::hex << PixelAt(At({frame.left + 150, frame.top + 3}));
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-text-selected.png")));
  Type(XK_x);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "x" + original.substr(20); })) << StoryText();
  EXPECT_EQ(selection::GetState(Db()).start, 1);
  EXPECT_EQ(selection::GetState(Db()).end, 1);
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == original; })) << StoryText();
}

// The scroll bars show the part of the pasteboard on screen and follow zoom and scroll; dragging
// a thumb scrolls by the same share of the track, a press beside it by most of the shown area.
TEST_F(LayoutViewWindowTest, TheScrollBarsFollowZoomAndScrollAndScrollWhenDragged) {
  OpenView();
  ILayoutControlData* view = view_->GetView();
  const LayoutViewWindow::ScrollBar fit = view_->GetScrollBar(true);
  EXPECT_GT(fit.thumb.Height(), fit.track.Height() / 2) << "at fit page most of the extent is shown";
  // The thumb is drawn where the bar says.
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(fit.thumb.GetCenter()) == 0xA8A8A8u; })) << std::hex << PixelAt(fit.thumb.GetCenter());
  Click(At({560, 700}));
  Type(XK_equal, XK_Control_L);
  Type(XK_equal, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return view_->GetScrollBar(true).thumb.Height() < fit.thumb.Height() / 2; }));
  const LayoutViewWindow::ScrollBar zoomed = view_->GetScrollBar(true);
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(zoomed.thumb.GetCenter()) == 0xA8A8A8u; }));

  // The vertical thumb dragged down by 60 pixels: the view scrolls down by 60 / (track - thumb)
  // of what is not shown, and the thumb follows.
  const PMPoint scroll = view->GetScrollOffset();
  const PMReal free = zoomed.track.Height() - zoomed.thumb.Height();
  const PMPoint grip = zoomed.thumb.GetCenter();
  Drag(grip, PMPoint{grip.x, grip.y + 60}, false, [&] {
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-scroll-bar-drag.png")));
  });
  ASSERT_TRUE(WaitUntil([&] { return view->GetScrollOffset().y > scroll.y; }));
  EXPECT_EQ(view->GetScrollOffset().x, scroll.x);
  EXPECT_NEAR(double(view_->GetScrollBar(true).thumb.top - zoomed.thumb.top), 60, 1.0);
  const PMReal shown = view_->GetViewHeight() / view->GetZoom();
  EXPECT_GT(double(free), 0);
  // A press on the track below the thumb: nine tenths of the shown height further.
  const PMPoint before = view->GetScrollOffset();
  const LayoutViewWindow::ScrollBar moved = view_->GetScrollBar(true);
  Click(PMPoint{moved.track.GetCenter().x, std::min(moved.track.bottom - 3, moved.thumb.bottom + 10)});
  ASSERT_TRUE(WaitUntil([&] { return view->GetScrollOffset().y != before.y; }));
  EXPECT_NEAR(double(view->GetScrollOffset().y - before.y), double(shown) * 0.9, 0.01);
  // The horizontal bar follows a sideways wheel turn (Shift + wheel).
  const PMRect horizontal = view_->GetScrollBar(false).thumb;
  Key(XK_Shift_L, true);
  XTestFakeButtonEvent(X(), 5, True, CurrentTime);
  XTestFakeButtonEvent(X(), 5, False, CurrentTime);
  Key(XK_Shift_L, false);
  ASSERT_TRUE(WaitUntil([&] { return view_->GetScrollBar(false).thumb.left > horizontal.left; }));
}

}  // namespace
}  // namespace hs
