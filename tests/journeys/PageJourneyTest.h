#pragma once
// What the journeys on a checked-out page share: the page checked out the way local programs ask
// for it (through the client's local listener) and where it then shows on the screen, drags with
// the real pointer, and the stand-in's file reader listing a document file.

#include "JourneyFixture.h"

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
  // A drag with the real pointer: pressed at the first point and moved a few pixels; once the
  // host's journal says the drag began (a line with `began`; a person's hand is that slow: the
  // source asks where the pointer is now), moved in steps to the second point and released there.
  // Between the moves and the release `over` runs (e.g. a picture of the drag). False when the drag
  // did not begin (the button is released where it is).
  bool Drag(int fromX, int fromY, int toX, int toY, const std::string& began, const std::function<void()>& over = {});
  // zel_simserver --list-document: the document file's pages and frames as lines ("frame ...
  // link=\"...\" text=\"...\""); empty when it does not open.
  std::vector<std::string> ListDocument(const std::filesystem::path& file) const;
  // The host's journal lines that start with one of the kinds ("drag", "drop", ...), for failure
  // messages.
  std::string JournalOf(const std::vector<std::string>& kinds) const;
  // The first listed line containing every part; none when no line does.
  static std::optional<std::string> LineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts);
};

}  // namespace journeys
