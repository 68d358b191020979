#pragma once
// Where a story's characters stand on its frames: the caret's place, the character under a point,
// and the moves of the text keys.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class IDataBase;
namespace text {
struct ComposedLine;
}

// Built on the story's composition and on the place composition gives each character (the
// places its text is drawn at, alignment and justification included), so that the caret, a
// selection's highlight and a click agree with the drawn text at every zoom. The text of a table's
// cells (the story's cell threads) is placed as the view draws a table: the table from the pen
// position of its anchor on its line, its columns as wide as the table was made, its rows as high
// as composition makes them, each cell's text composed in the cell's box. Places are in the inner
// coordinates of the frame that holds the text (`holder`). One object serves one state of the
// story: make a new one after a change.
class TextPlaces {
public:
  TextPlaces(IDataBase* db, UID story);

  struct Place {
    UID holder = kInvalidUID;
    PMReal x = 0, top = 0, bottom = 0;
  };
  // Where the caret in front of the character at the index stands (at a line's or a cell's end:
  // after its last character); nullopt when no frame shows the index.
  std::optional<Place> CaretAt(int32 index) const;
  // The index whose caret place is nearest to the point in the inner coordinates of the frame
  // holding the text frame: a table cell under the point, else the line under it (above the
  // frame's first line: its start; below its last: that line). Nullopt when the frame shows none
  // of the story.
  std::optional<int32> IndexAt(UID textFrame, const PMPoint& inner) const;

  // The keys' moves, each within the thread of the index (a cell's text stays in its cell): the
  // character before and after (a surrogate pair counts once), the start and the end of the line
  // (or the cell), the place on the line above and below nearest to the same distance from the
  // line's left (the index itself when there is no such line), the start of the word before and
  // of the word after.
  int32 Previous(int32 index) const;
  int32 Next(int32 index) const;
  int32 LineStart(int32 index) const;
  int32 LineEnd(int32 index) const;
  int32 LineAbove(int32 index) const;
  int32 LineBelow(int32 index) const;
  int32 WordBefore(int32 index) const;
  int32 WordAfter(int32 index) const;
  // The index, moved into the thread of the anchor when it is in another (a range never leaves
  // the text it began in).
  int32 WithinThreadOf(int32 anchor, int32 index) const;

  // The pieces of the range, one per line or cell it covers, from the caret place of its first
  // index on the piece to that of its last.
  struct Span {
    UID holder = kInvalidUID;
    PMReal left = 0, right = 0, top = 0, bottom = 0;
  };
  std::vector<Span> SpansOf(int32 from, int32 to) const;

private:
  // A line of the primary text or a cell's text: its first index, the index of its ending
  // character (or one past its last), where it stands and the x before each of its indices.
  struct Row {
    int32 start = 0;
    int32 end = 0;
    // The last index a click or End places the caret at on the row.
    int32 lastPlace = 0;
    UID frame = kInvalidUID;
    UID holder = kInvalidUID;
    PMReal top = 0, bottom = 0;
    // A cell's box (a line's reaches across).
    PMReal cellLeft = 0, cellRight = 0, cellTop = 0, cellBottom = 0;
    std::vector<PMReal> xs;  // xs[i - start] for start <= i <= end
    PMReal XOf(int32 index) const;
    // The index nearest to x.
    int32 IndexNear(PMReal x) const;
  };
  // The row of a composed line (by its number; kept), of the cell thread holding the index, and
  // the cells of the tables anchored on a line.
  const Row* LineRow(int32 line) const;
  std::optional<Row> CellRow(int32 index) const;
  // The composed lines of the cell whose text holds the index (one for an empty cell).
  std::vector<Row> CellLines(int32 index) const;
  // The line of the cell before (-1) or after (+1) the one holding the index; nullopt at the
  // cell's first or last line, or outside a cell.
  std::optional<Row> NeighbourCellLine(int32 index, int direction) const;
  // A row's places from a composed line: its start and end, and the x before each index.
  static void FillRow(Row& row, const text::ComposedLine& line, const std::u16string& units);
  std::vector<Row> CellRowsOf(int32 line) const;
  // The row holding the index; nullopt when no frame shows it.
  std::optional<Row> RowOf(int32 index) const;
  // The thread holding the index: its first index and its terminator's.
  void ThreadOf(int32 index, int32& start, int32& terminator) const;
  bool IsWordCharacter(int32 index) const;

  IDataBase* db_;
  UID story_;
  mutable std::map<int32, Row> lines_;
};

}  // namespace hs
