// Journey "assets": the editor checks a page out (it opens in a layout view), opens the asset
// panel, runs its image query, and drags an image from the list onto the page's empty image frame:
// while the drag passes over the frame the view outlines it, and the drop downloads the image's
// exchange file next to the document and places it into the frame with its link. After a save the
// stand-in's file reader finds the link in the document file, and the document closed and opened
// again shows the picture in the frame.

#include "PageJourneyTest.h"

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

namespace journeys {
namespace {

// The empty image frame of every page of the data set (page coordinates, points).
constexpr double kImageLeft = 312, kImageTop = 132, kImageRight = 576, kImageBottom = 360;

class Assets : public PageJourneyTest {};

TEST_F(Assets, AnImageDroppedFromTheAssetPanelIsPlacedWithItsLink) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  // The palettes check their privileges once, at their creation: after the start-up's last step.
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, document, page)) << Report();
  Step("page checked out");

  const XWindow panel = OpenPalette("DAM");
  ASSERT_NE(panel, 0u) << Report();
  Step("asset panel");
  // The query selector at the panel's top opens its list as a window of its own; its one query,
  // "Imagenes", lists the store's images. (A list that closed before the pick is opened again.)
  const Box box = x_->BoundsOf(panel);
  bool listed = false;
  for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
    const std::size_t query = ServerMark();
    if (!ChooseFromList(box.x + 150, box.y + 15, 0)) continue;
    listed = WaitForServerEvent("ExecCommand 267 ", query, std::chrono::seconds(10)).has_value();
  }
  ASSERT_TRUE(listed) << "the image query did not run\n" << Report();
  // The list fetches its rows' thumbnails; the drag waits for the last (a press while the list
  // still fetches may come when the wait for the server blocks input).
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 83 [[[5008,")) << Report();
  Step("images listed");

  // The first image's row, dragged onto the empty image frame (the press selects the row; a click
  // would open the image's preview instead): the frame is outlined while the image is over it.
  const int rowX = box.x + 60, rowY = box.y + 69;
  const int frameX = page.X((kImageLeft + kImageRight) / 2), frameY = page.Y((kImageTop + kImageBottom) / 2);
  const std::size_t mark = JournalMark();
  const std::size_t download = ServerMark();
  const bool dragged = Drag(rowX, rowY, frameX, frameY, "drag: content added", [&] {
    // The outline: the view's drop-target green along the frame's left edge.
    const int edgeX = page.X(kImageLeft), edgeY = page.Y(kImageTop + 40);
    const bool outlined = WaitUntil(
        [&] {
          std::vector<std::uint32_t> pixels;
          int width = 0, height = 0;
          if (!x_->Capture(0, pixels, width, height) || edgeX <= 0 || edgeX >= width || edgeY >= height) return false;
          for (int dx = -2; dx <= 2; ++dx)
            if (pixels[static_cast<std::size_t>(edgeY) * width + edgeX + dx] == 0x20A040u) return true;
          return false;
        },
        kWait);
    EXPECT_TRUE(outlined) << "the frame under the drag is not outlined\n" << JournalOf({"drag", "drop", "view"}) << Report();
    Step("dragging over the empty frame");
  });
  ASSERT_TRUE(dragged) << "the asset panel started no drag\n" << JournalOf({"drag", "drop", "panel"}) << Report();
  const auto dropped = WaitForJournal("drop: drop on ", mark);
  ASSERT_TRUE(dropped) << Report();
  EXPECT_NE(dropped->find(": 0"), std::string::npos) << *dropped << "\n" << Report();
  // The drop fetched the image's exchange file from the server.
  EXPECT_TRUE(WaitForServerEvent("interchange binary=5001 file=grua-portico.png", download)) << Report();
  Step("image placed");

  // Saved, the document file holds the frame's link to the downloaded file.
  const std::size_t saved = JournalMark();
  ASSERT_TRUE(Choose("File > Save")) << Report();
  ASSERT_TRUE(WaitForJournal("document: save ", saved)) << Report();
  const std::vector<std::string> listing = ListDocument(document);
  const auto frame = LineWith(listing, {"frame ", "at=312.0,132.0,"});
  ASSERT_TRUE(frame) << ::testing::PrintToString(listing);
  EXPECT_EQ(frame->find("link=\"\""), std::string::npos) << *frame;
  EXPECT_NE(frame->find("link=\"grua-portico.png\""), std::string::npos) << *frame;
  Step("saved");

  // Closed and opened again from File > Open...: the frame shows the picture from its link (no
  // missing-link mark at its corner).
  const std::size_t closed = JournalMark();
  ASSERT_TRUE(Choose("File > Close")) << Report();
  ASSERT_TRUE(WaitForJournal("document: close ", closed)) << Report();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("File > Open...")) << Report();
  const XWindow ask = WaitForNewWindow(before, kWait, kDialog);
  ASSERT_NE(ask, 0u) << Report();
  x_->WaitPainted(ask, 2, kWait);
  // The field starts with the profile folder selected: the typed path takes its place.
  const std::size_t reopened = JournalMark();
  x_->Type(document.string());
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForJournal("document: open \"" + document.string() + "\" with a view", reopened)) << Report();
  const auto fit = WaitForJournal("view: fit page", reopened);
  ASSERT_TRUE(fit) << Report();
  // The same page, fitted the same way: the picture at the frame's centre, no red mark at its corner.
  const int centreX = page.X((kImageLeft + kImageRight) / 2), centreY = page.Y((kImageTop + kImageBottom) / 2);
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  const bool shown = WaitUntil(
      [&] {
        return x_->Capture(0, pixels, width, height) && centreX < width && centreY < height &&
               pixels[static_cast<std::size_t>(centreY) * width + centreX] != 0xFFFFFFu;
      },
      kWait);
  EXPECT_TRUE(shown) << Report();
  int red = 0;
  for (int y = page.Y(kImageTop) + 3; y < page.Y(kImageTop) + 19 && y < height; ++y)
    for (int x = page.X(kImageLeft) + 3; x < page.X(kImageLeft) + 19 && x < width; ++x)
      red += pixels[static_cast<std::size_t>(y) * width + x] == 0xD02020u;
  EXPECT_LT(red, 20) << "the reopened frame wears the missing-link mark";
  Step("reopened");
}

}  // namespace
}  // namespace journeys
