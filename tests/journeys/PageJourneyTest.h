#pragma once
// What the journeys on a checked-out page share: the page checked out the way local programs ask
// for it (through the client's local listener) and where it then shows on the screen, drags with
// the real pointer, and the stand-in's file reader listing a document file.

#include "JourneyFixture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace journeys {

class PageJourneyTest : public JourneyTest {
protected:
  // Where the layout view shows the page: its top left corner on the screen and the pixels per
  // point, from the view's "fit page" journal line.
  struct PageOnScreen {
    double x = 0, y = 0, scale = 1;
    int X(double pageX) const { return static_cast<int>(x + pageX * scale + 0.5); }
    int Y(double pageY) const { return static_cast<int>(y + pageY * scale + 0.5); }
  };

  // Checks the page out for editing (layout and content) and waits until its document opened in
  // a layout view; the document's file (from the host's journal) and where the page shows.
  bool CheckOutPage(int pageId, std::filesystem::path& document, PageOnScreen& page);
  // Waits (from the journal's mark) until a document opened in a layout view and the view fitted
  // its page: the document's file and where the page shows.
  bool WaitForPageInView(std::size_t mark, std::filesystem::path& document, PageOnScreen& page);
  // The object properties palette lists the documents: its kind "Document" chosen, the filter
  // applied (the server asked). The palette's window; 0 when that did not happen.
  XWindow ListDocuments();
  // A right click on the first document of the palette's list (the sheet's bounds) opens its popup
  // menu, and the entry (0 "Check out", 1 "Check out read only") is chosen with the pointer; false
  // when the menu did not show or did not go.
  bool ChooseFromDocumentMenu(const Box& sheet, int entry);
  // A drag with the real pointer: pressed at the first point and moved a few pixels; once the
  // host's journal says the drag began (a line with `began`; a person's hand is that slow: the
  // source asks where the pointer is now), moved in steps to the second point and released there.
  // Between the moves and the release `over` runs (e.g. a picture of the drag). False when the drag
  // did not begin (the button is released where it is).
  bool Drag(int fromX, int fromY, int toX, int toY, const std::string& began, const std::function<void()>& over = {});
  // zel_simserver --list-document: the document file's pages and frames as lines ("frame ...
  // link=\"...\" text=\"...\""); empty when it does not open.
  std::vector<std::string> ListDocument(const std::filesystem::path& file) const;
  // Picks row `row` (0 the first) of the stage combo box at the point: opens its list with a click
  // and picks the row with the pointer, until the combo box shows another stage than before; false
  // when that did not happen within the time. The list's rows are 17 pixels high; a pick that
  // comes too soon after the list opened is ignored by the toolkit (it is repeated until the list
  // goes), and on a busy machine a list once closed without taking the pick. A pick taken twice
  // picks the same stage again.
  bool ChooseStage(int x, int y, int row);
  // One try: the list opened with a click at the point and the row clicked until the list goes.
  bool PickFromStageList(int x, int y, int row);
  // The screen's pixels where a combo box at the point shows its stage's name (left of the point,
  // where the click goes); empty when the screen could not be read.
  std::vector<std::uint32_t> ComboFace(int x, int y);
  // The host's journal lines that start with one of the kinds ("drag", "drop", ...), for failure
  // messages.
  std::string JournalOf(const std::vector<std::string>& kinds) const;
  // The first listed line containing every part; none when no line does.
  static std::optional<std::string> LineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts);
};

}  // namespace journeys
