// Journey "editor's day from the screens", with the pointer and the keyboard only (nothing is posted
// to the local listener): the editor finds the first page document in the object properties palette
// (kind "Document", Apply Filter), checks its pages out from the document's popup menu (they open in
// the layout view), edits a word of the body text, adds the empty picture frame to the page's article
// with the content palette's add button, places a picture from the asset panel into that frame,
// draws and writes a note with the annotation text tool, and checks the document in, moving the page
// on to the next workflow stage in the change-stage dialog. The server holds the new version with the
// edited text, the picture's link and the note, and took the stage; the page's frame was registered
// in the article.

#include "PageJourneyTest.h"

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace journeys {
namespace {

// The frames of every page of the data set (page coordinates, points): the body text and the empty
// picture frame.
constexpr double kBodyLeft = 36, kBodyTop = 132;
constexpr double kImageLeft = 312, kImageTop = 132, kImageRight = 576, kImageBottom = 360;
constexpr int kDocument = SimInteractiveDataSet::kFirstDocumentId;
constexpr int kPage = SimInteractiveDataSet::kFirstPageId;
// The page's article (the first of the data set); the document's other is the next.
constexpr int kArticle = 4101;

class EditorsDay : public PageJourneyTest {};

TEST_F(EditorsDay, FindsADocumentChecksItOutEditsPlacesAnnotatesAndChecksItIn) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();

  // Find: the documents in the object properties palette.
  const XWindow properties = ListDocuments();
  ASSERT_NE(properties, 0u) << "the documents were not listed\n" << Report();
  const Box sheet = x_->BoundsOf(properties);

  // Check out: a right click on the first document opens its menu; "Check out" checks its pages
  // out and opens them.
  const std::size_t journal = JournalMark();
  const std::size_t checkOut = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(sheet, 0)) << "no popup menu, or no entry chosen\n" << Report();
  const auto pages = WaitForServerEvent("ExecCommand 133 ", checkOut);
  ASSERT_TRUE(pages) << Report();
  EXPECT_NE(pages->find("[" + std::to_string(kDocument) + ", 7"), std::string::npos) << *pages;
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=" + std::to_string(kDocument), checkOut)) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(WaitForPageInView(journal, document, page)) << Report();
  Step("pages checked out");
  // The palette goes: the page shows whole.
  ASSERT_TRUE(Choose("Window > Object Properties")) << Report();

  // Edit: a double click at the start of the body's first line takes the text tool and puts the
  // caret before the first word ("Texto"), which the editor replaces.
  const std::size_t caret = JournalMark();
  x_->DoubleClick(page.X(kBodyLeft + 1), page.Y(kBodyTop + 6));
  ASSERT_TRUE(WaitForJournal("view: caret story ", caret)) << JournalOf({"view"}) << Report();
  for (int i = 0; i < 5; ++i) x_->Key(0, XK_Delete);
  x_->Type("Cronica");
  Step("word edited");

  // Add a box to an item: the empty picture frame selected with the selection tool, the page's
  // article selected in the content palette's list, and the palette's add button puts the frame
  // into the article.
  const auto toolBar = WaitForJournal("view: tool bar ");
  ASSERT_TRUE(toolBar) << Report();
  const MenuDump dump = Menus([](const MenuDump& d) { return d.bar.count("File") > 0; });
  const int toolBarTop = dump.bar.at("File").height;
  const auto toolButton = [&](const std::string& name) {
    std::smatch button;
    if (!std::regex_search(*toolBar, button, std::regex(name + R"( \((\d+), (\d+), (\d+), (\d+)\))"))) return std::make_pair(0, 0);
    return std::make_pair(std::stoi(button[1]) + std::stoi(button[3]) / 2,
                          toolBarTop + std::stoi(button[2]) + std::stoi(button[4]) / 2);
  };
  const auto selection = toolButton("Selection");
  ASSERT_NE(selection.first, 0) << *toolBar;
  // Typing may still keep the host busy: a click it drops is given again.
  ASSERT_TRUE(ClickUntilJournal(selection.first, selection.second, "view: tool ")) << Report();
  std::size_t mark = JournalMark();
  x_->Click(page.X(kImageLeft + 20), page.Y(kImageTop + 20));
  ASSERT_TRUE(WaitForJournal("selection: changed", mark)) << JournalOf({"selection", "view"}) << Report();
  Step("picture frame selected");
  mark = ServerMark();
  const XWindow palette = OpenPalette("Content");
  ASSERT_NE(palette, 0u) << Report();
  ASSERT_TRUE(WaitForServerEvent("\"IDContentComp\"]]]", mark)) << Report();
  Box box = x_->BoundsOf(palette);
  mark = ServerMark();
  // The query of the articles on the checked-out pages, second in the selector (after "Articulos").
  ASSERT_TRUE(ChooseFromList(box.x + 100, box.y + 283, 1)) << "no query chosen\n" << Report();
  const auto pageArticles = WaitForServerEvent("ExecCommand 267 [" + std::to_string(SimInteractiveDataSet::kPageArticlesQueryId) + ",", mark);
  ASSERT_TRUE(pageArticles) << Report();
  EXPECT_NE(pageArticles->find(", 5, \"(3101,3102)\","), std::string::npos) << "the checked-out pages go with it: " << *pageArticles;
  Step("articles of the pages listed");
  // Its first row: one of the two articles of the document, whose content came with the check-out;
  // selected, the palette shows its content tree.
  std::vector<std::uint32_t> palettePixels;
  int paletteWidth = 0, paletteHeight = 0;
  ASSERT_TRUE(x_->Capture(palette, palettePixels, paletteWidth, paletteHeight));
  x_->Click(box.x + 60, box.y + 356);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::vector<std::uint32_t> now;
        int width = 0, height = 0;
        return x_->Capture(palette, now, width, height) && now != palettePixels;
      },
      kWait))
      << Report();
  Step("article selected");
  std::vector<XWindow> windows = x_->MappedTopLevels();
  // The add button, at the item list's bottom left, above the paginator.
  x_->Click(box.x + 14, box.y + box.height - 52);
  const XWindow added = WaitForNewWindow(windows, kWait, kDialog);
  ASSERT_NE(added, 0u) << "the add button said nothing\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(added, 8, kWait));
  Step("box added to the article");
  ASSERT_TRUE(CloseDialog(added)) << Report();
  ASSERT_TRUE(Choose("Window > Content")) << Report();

  // Place a picture: the asset panel's first image dropped into the frame.
  const XWindow assets = OpenPalette("DAM");
  ASSERT_NE(assets, 0u) << Report();
  box = x_->BoundsOf(assets);
  bool listed = false;
  for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
    const std::size_t query = ServerMark();
    if (!ChooseFromList(box.x + 150, box.y + 15, 0)) continue;
    listed = WaitForServerEvent("ExecCommand 267 ", query, 10s).has_value();
  }
  ASSERT_TRUE(listed) << "the image query did not run\n" << Report();
  // The list fetches its rows' thumbnails; the drag waits for the last (a press while the list
  // still fetches may come when the wait for the server blocks input).
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 83 [[[5008,")) << Report();
  const std::size_t download = ServerMark();
  const std::size_t drop = JournalMark();
  ASSERT_TRUE(Drag(box.x + 60, box.y + 69, page.X((kImageLeft + kImageRight) / 2), page.Y((kImageTop + kImageBottom) / 2),
                   "drag: content added"))
      << JournalOf({"drag", "drop", "panel"}) << Report();
  ASSERT_TRUE(WaitForJournal("drop: drop on ", drop)) << Report();
  EXPECT_TRUE(WaitForServerEvent("interchange binary=5001 file=grua-portico.png", download)) << Report();
  Step("picture placed");
  ASSERT_TRUE(Choose("Window > DAM")) << Report();

  // Annotate: the annotation text tool from the tool bar, a note drawn below the picture and typed.
  const XWindow notes = OpenPalette("Annotations");
  ASSERT_NE(notes, 0u) << Report();
  const auto annotate = toolButton("Annot Text Tool");
  ASSERT_NE(annotate.first, 0) << *toolBar;
  mark = JournalMark();
  x_->Click(annotate.first, annotate.second);
  ASSERT_TRUE(WaitForJournal("view: tool 0x186200kAnnotTextToolStringKey", mark)) << Report();
  mark = JournalMark();
  x_->Press(page.X(330), page.Y(380));
  x_->MoveTo(page.X(450), page.Y(440), 10);
  x_->MoveTo(page.X(560), page.Y(500), 10);
  x_->Release();
  ASSERT_TRUE(WaitForJournal("tracker: tracking ended", mark)) << Report();
  ASSERT_TRUE(WaitForJournal("tool: active 0x186236", mark)) << Report();
  x_->Type("Foto nueva del puerto");
  Step("note written");

  // Check in with a stage change: the page moves on from "Maquetacion" to "Redaccion".
  const std::size_t checkIn = ServerMark();
  windows = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout and Content")) << Report();
  // The picture's file is not one of the image store's yet: the check-in offers to put it there
  // first (the images dialog, 520 x 380); the editor ignores it for this check-in.
  XWindow stages = WaitForNewWindow(windows, kWait, kDialog);
  ASSERT_NE(stages, 0u) << "no dialog at check-in\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(stages, 8, kWait));
  if (std::abs(x_->BoundsOf(stages).width - 520) <= 8) {
    const Box images = x_->BoundsOf(stages);
    windows.push_back(stages);
    // "Ignore" in the row's choice, then Ok.
    x_->Click(images.x + 316, images.y + 151);
    Step("images dialog");
    x_->Click(images.x + 380, images.y + 360);
    ASSERT_TRUE(WaitUntil([&] { return !x_->Viewable(windows.back()); }, kWait)) << "the images dialog stayed\n" << Report();
    stages = WaitForNewWindow(windows, kWait, kDialog);
  }
  ASSERT_NE(stages, 0u) << "no change-stage dialog\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(stages, 8, kWait));
  Step("change-stage dialog");
  box = x_->BoundsOf(stages);
  ASSERT_TRUE(ChooseStage(box.x + 336, box.y + 65, 1)) << "no page stage chosen\n" << Report();
  Step("page stage chosen");
  // Return: "Check In with These Stages", the dialog's default button.
  ASSERT_TRUE(CloseDialog(stages, XK_Return)) << "the dialog stayed\n" << Report();
  const auto stored = WaitForServerEvent("store-put document=" + std::to_string(kDocument) + " version=2 file=", checkIn);
  ASSERT_TRUE(stored) << Report();
  EXPECT_TRUE(WaitForServerEvent("checkin user=editor document=" + std::to_string(kDocument) + " version=2", checkIn))
      << Report();
  EXPECT_TRUE(WaitForServerEvent("stage user=editor page=" + std::to_string(kPage) + " from=1 to=2", checkIn)) << Report();
  Step("checked in");

  // The stored version: the edited body, the picture's link in its frame, the new note beside the
  // data set's two.
  const std::string file = stored->substr(stored->find("file=") + 5);
  const std::vector<std::string> listing = ListDocument(file);
  const auto body = LineWith(listing, {"frame ", "at=36.0,132.0,"});
  ASSERT_TRUE(body) << ::testing::PrintToString(listing);
  EXPECT_NE(body->find("text=\"Cronica de la noticia"), std::string::npos) << *body;
  const auto picture = LineWith(listing, {"frame ", "at=312.0,132.0,"});
  ASSERT_TRUE(picture) << ::testing::PrintToString(listing);
  EXPECT_NE(picture->find("link=\"grua-portico.png\""), std::string::npos) << *picture;
  EXPECT_TRUE(LineWith(listing, {"note spread=1 author=\"Elena Editora\" text=\"Foto nueva del puerto\""}))
      << ::testing::PrintToString(listing);
  EXPECT_TRUE(LineWith(listing, {"note spread=1 author=\"Luis Lector\" text=\"Revisar la cifra del titular\""}))
      << ::testing::PrintToString(listing);
}

}  // namespace
}  // namespace journeys
