// A layout view's repaint of a part of the window: the spread's item index picks the items that
// reach the part, the pictures of items kept from earlier drawings stand in for those unchanged,
// and the part shows what a drawing of the whole window from scratch shows there, whatever
// happened to the items after the index and the pictures were made.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/drawing/DrawIDs.h"
#include "host/export/detail/RenderOutput.h"
#include "host/journal/Journal.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewDrawing.h"
#include "host/views/LayoutViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace hs;

constexpr int32 kWidth = 600;
constexpr int32 kHeight = 500;
// Its edges cut through frames of the grid and through the turned frame.
constexpr PixelBox kBox{137, 91, 173, 149};

// A page of 8 x 10 frames (every third a text frame, every fifth filled) and one frame turned by
// 30 degrees across the box's left edge, shown at 200 % from the page's top-left corner.
class LayoutViewPartTest : public ::testing::Test {
protected:
  void SetUp() override {
    TextBuilder text(builder_);
    const UID spread = Spread();
    green_ = builder_.AddSwatch("Green", kColorSpaceRGB, {0.2, 0.7, 0.3});
    const UID green = green_;
    for (int32 i = 0; i < 80; ++i) {
      const PMReal left = 36 + (i % 8) * 30, top = 36 + (i / 8) * 24;
      const PMRect bounds{left + 1, top + 1, left + 29, top + 23};
      const UID frame = i % 3 == 0 ? text.AddTextFrame(spread, bounds, text.AddStory("Frame " + std::to_string(i) + " text"))
                                   : builder_.AddFrame(spread, bounds, 1);
      if (i % 5 == 0) InterfacePtr<IFillData>(UIDRef(Db(), frame), IID_IFILLDATA)->SetFillSwatch(green);
      grid_.push_back(frame);
    }
    turned_ = builder_.AddFrame(spread, {90, 90, 150, 120}, 2);
    InterfacePtr<IFillData>(UIDRef(Db(), turned_), IID_IFILLDATA)->SetFillSwatch(green);
    Rotate(turned_, 30, PMPoint{100, 100});
    view_ = InterfacePtr<ILayoutControlData>(Host::Get()->GetUI().GetViews().QueryView(builder_.GetDocument(), 0));
    const PMRect page = layout::BoundsInSpread(Db(), builder_.GetPagesOf(spread).at(0));
    view_->SetZoom(2);
    view_->SetScrollOffset(layout::SpreadToPasteboard(Db(), spread).Transform(PMPoint{page.left, page.top}));
  }

  IDataBase* Db() const { return builder_.GetDataBase(); }
  UID Spread() const { return builder_.GetSpreads().at(0); }

  void Rotate(UID item, double degrees, const PMPoint& centre) {
    const double angle = degrees * 3.14159265358979 / 180;
    PMMatrix rotation = PMMatrix::Translation(-centre.x, -centre.y);
    rotation.PostConcat(PMMatrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0));
    rotation.PostConcat(PMMatrix::Translation(centre.x, centre.y));
    InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
    ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(Db(), item)), 3, 2, rotation, 2), kSuccess);
  }
  void Move(UID item, const PMPoint& by) {
    InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
    ASSERT_EQ(transform->MoveItems(UIDList(UIDRef(Db(), item)), by), kSuccess);
  }
  void SetBounds(UID item, const PMRect& bounds) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
    command->SetItemList(UIDList(UIDRef(Db(), item)));
    InterfacePtr<IBoundsCmdData>(command, IID_IBOUNDSCMDDATA)->SetBounds(bounds);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  }
  void Delete(UID item) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteCmdBoss));
    command->SetItemList(UIDList(UIDRef(Db(), item)));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  }

  std::vector<uint32> Whole() {
    std::vector<uint32> pixels;
    std::string error;
    EXPECT_TRUE(DrawLayoutView(*view_, kWidth, kHeight, pixels, error)) << error;
    return pixels;
  }
  // The box drawn into the pixels of an earlier drawing.
  std::vector<uint32> Part(std::vector<uint32> pixels, const PixelBox& box) {
    std::string error;
    EXPECT_TRUE(DrawLayoutViewPart(*view_, kWidth, kHeight, box, pixels, error)) << error;
    return pixels;
  }
  // The frames the host drew since the journal was cleared.
  std::vector<UID> Drawn() {
    std::vector<UID> drawn;
    for (const std::string& text : host_.GetJournal().Texts("draw")) {
      for (UID frame : grid_) {
        if (text == "host draws " + ToHex(frame)) drawn.push_back(frame);
      }
    }
    return drawn;
  }

  // The box of the window drawn from scratch (every item walked, no picture kept), as the PDF
  // export's snapshots are, into the box of a window's pixels (the rest pasteboard).
  std::vector<uint32> Fresh(const PixelBox& box) {
    exporting::Scene scene;
    scene.db = Db();
    scene.spread = Spread();
    const PMPoint topLeft = layout::SpreadToPasteboard(Db(), Spread()).Inverse().Transform(
        view_->ViewToPasteboard(PMPoint{PMReal(box.x), PMReal(box.y)}));
    const PMReal zoom = view_->GetZoom();
    scene.area = PMRect{topLeft.x, topLeft.y, topLeft.x + box.width / zoom, topLeft.y + box.height / zoom};
    scene.drawEvents = DrawMode::kScreen;
    exporting::ViewBackground background;
    for (UID page : builder_.GetPagesOf(Spread())) background.paper.push_back(layout::BoundsInSpread(Db(), page));
    background.pasteboardGrey = kPasteboardColour & 0xFF;
    exporting::RgbPixels rgb;
    std::string error;
    EXPECT_TRUE(exporting::RenderPixels(scene, zoom, zoom, 72, rgb, error, &background)) << error;
    EXPECT_EQ(rgb.width, box.width);
    EXPECT_EQ(rgb.height, box.height);
    std::vector<uint32> pixels(std::size_t(kWidth) * kHeight, kPasteboardColour);
    for (int32 y = 0; y < std::min(box.height, rgb.height); ++y)
      for (int32 x = 0; x < std::min(box.width, rgb.width); ++x) {
        const uchar* in = rgb.bytes.data() + std::size_t(y) * rgb.rowBytes + std::size_t(x) * 3;
        pixels[std::size_t(box.y + y) * kWidth + box.x + x] = (uint32(in[0]) << 16) | (uint32(in[1]) << 8) | in[2];
      }
    return pixels;
  }

  TestHost host_;
  DocBuilder builder_;
  UID green_ = kInvalidUID;
  std::vector<UID> grid_;
  UID turned_ = kInvalidUID;
  InterfacePtr<ILayoutControlData> view_;
};

struct Change {
  const char* name;
  std::function<void()> make;
};

// The pixels of the box that differ between two drawings of the window by more than the tolerance
// in red, green or blue, or at all in the word's top byte (0 in every 0x00RRGGBB pixel).
int32 DifferingInBox(const std::vector<uint32>& a, const std::vector<uint32>& b, const PixelBox& box, int32 tolerance = 0) {
  int32 differing = 0;
  for (int32 y = box.y; y < box.y + box.height; ++y)
    for (int32 x = box.x; x < box.x + box.width; ++x) {
      const uint32 p = a[std::size_t(y) * kWidth + x], q = b[std::size_t(y) * kWidth + x];
      int32 delta = (p >> 24) != (q >> 24) ? 255 : 0;
      for (int shift : {16, 8, 0}) delta = std::max(delta, std::abs(int32((p >> shift) & 0xFF) - int32((q >> shift) & 0xFF)));
      differing += delta > tolerance;
    }
  return differing;
}

TEST_F(LayoutViewPartTest, ARepaintOfTheBoxShowsWhatTheWholeWindowShowsThereAfterEachChange) {
  // Each change made after the index was made (by drawing the whole window); the box drawn over
  // the drawing before the change against the whole window drawn after it.
  const std::vector<Change> changes = {
      {"no change", [] {}},
      {"a frame moved into the box", [this] { Move(grid_[79], PMPoint{-150, -180}); }},
      {"a frame moved out of the box", [this] { Move(grid_[27], PMPoint{0, 150}); }},
      {"a frame resized across the box's edge", [this] { SetBounds(grid_[9], {0, 0, 110, 50}); }},
      {"a frame deleted", [this] { Delete(grid_[28]); }},
      {"the turned frame turned further", [this] { Rotate(turned_, 25, PMPoint{120, 105}); }},
      {"a frame turned into the box", [this] { Rotate(grid_[63], -40, PMPoint{140, 200}); }},
      {"a frame added", [this] { builder_.AddFrame(Spread(), {100, 70, 130, 100}, 3); }},
      {"text typed into a frame in the box",
       [this] {
         TextBuilder text(builder_);
         text.Insert(text.StoryOf(grid_[18]), 0, "typed ");
       }},
      {"the fill's swatch changed",
       [this] {
         InterfacePtr<IColorData>(UIDRef(Db(), green_), IID_ICOLORDATA)->SetColorData(kColorSpaceRGB, {0.8, 0.1, 0.1});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::vector<uint32> before = Whole();
    change.make();
    host_.GetJournal().Clear();
    const std::vector<uint32> part = Part(before, kBox);
    const std::vector<UID> drawn = Drawn();
    const std::vector<uint32> whole = Whole();
    // The same pixels as the box drawn from scratch, and as the whole window drawn again up to the
    // smoothing of slanted edges (the box's drawing starts at another point of the spread).
    EXPECT_EQ(DifferingInBox(part, Fresh(kBox), kBox), 0);
    EXPECT_EQ(DifferingInBox(part, whole, kBox, 32), 0);
    EXPECT_EQ(DifferingInBox(whole, Fresh(PixelBox{0, 0, kWidth, kHeight}), PixelBox{0, 0, kWidth, kHeight}), 0);
    // Outside the box the earlier drawing stays.
    EXPECT_EQ(DifferingInBox(part, before, PixelBox{0, 0, kWidth, kHeight}) - DifferingInBox(part, before, kBox), 0);
    EXPECT_GT(drawn.size(), 4u) << "the frames in the box are drawn";
    EXPECT_LT(drawn.size(), 30u) << "the frames away from the box are not";
    ASSERT_NE(whole, std::vector<uint32>(whole.size(), kPasteboardColour));
  }
}

}  // namespace
