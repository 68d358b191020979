/*
 * Maps story indexes to places in a frame and back, for carets, clicks, arrow keys, word moves and
 * selection spans. A composed line becomes a Row holding the x of its indexes; RowOf takes it from
 * LineRow for the main text (thread 0) or from CellLines for a table cell. The other methods read
 * the row's start, end, lastPlace and xs. LineRow keeps its rows in lines_ and nothing here
 * discards them, so an object should not be used on after the story has been recomposed.
 */
#include "host/views/TextPlaces.h"

#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/text/IFrameList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextScanner.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

namespace hs {

namespace {

// An empty cell's caret is this many times the point size at the table's anchor high.
constexpr PMReal kCellLineFactor = 1.5;

// UTF-16 stores a character above U+FFFF as a high unit followed by a low one, and the caret must
// not stop between the two.
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

const text::Composition* PlacedComposition(IDataBase* db, UID story) {
  InterfacePtr<IFrameList> frames(UIDRef(db, story), IID_IFRAMELIST);
  return frames ? &frames->GetComposition() : nullptr;
}

const text::StoryData* PlacedStoryData(IDataBase* db, UID story) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  return model ? &model->GetData() : nullptr;
}

// The frame whose inner coordinates a text frame's lines are in: the text frame itself when it has
// geometry, else the frame holding it.
UID TextHolderOf(IDataBase* db, UID frame) {
  InterfacePtr<IGeometry> geometry(UIDRef(db, frame), IID_IGEOMETRY);
  return geometry ? frame : layout::ParentOf(db, frame);
}

// The table model owning a cell thread (its owner is the model, or the table's frame).
InterfacePtr<ITableModel> TableOwningThread(IDataBase* db, UID owner) {
  InterfacePtr<ITableModel> table(UIDRef(db, owner), IID_ITABLEMODEL);
  if (table) return table;
  InterfacePtr<ITableFrame> frame(UIDRef(db, owner), IID_ITABLEFRAME);
  return InterfacePtr<ITableModel>(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLEMODEL);
}

// Where each character of a composed line begins, as composition placed it (alignment and
// justification included); the place after the last where its text ends.
PMReal CharX(const text::ComposedLine& line, int32 i) {
  // For a line starting at 10 with places 0, 6, 12 and 15, index 11 gives 6 and index 13 gives 15,
  // as does anything beyond. An index before the line gives its first place, and a line without
  // places gives its left edge.
  const size_t k = static_cast<size_t>(std::max(0, i - line.start));
  if (k < line.charX.size()) return line.charX[k];
  return line.charX.empty() ? line.left : line.charX.back();
}

}  // namespace

// Appends one x per index from start to end inclusive, so the row must come in with xs empty.
// "abc" with a line ending gives end 3 and lastPlace 3; "hello " broken by wrapping gives end 6
// and lastPlace 5.
void TextPlaces::FillRow(Row& row, const text::ComposedLine& line, const std::u16string& units) {
  row.top = line.top;
  row.bottom = line.bottom;
  row.start = line.start;
  // The span is cut to the text's length, so the loop does not read past the units.
  const int32 end = std::min<int32>(line.start + line.span, static_cast<int32>(units.size()));
  row.end = end;
  bool hardEnd = false;
  for (int32 i = line.start; i < end; ++i) {
    row.xs.push_back(CharX(line, i));
    if (text::EndsLine(units[static_cast<size_t>(i)])) {
      // The line's ending character: the caret goes in front of it, not after.
      row.end = i;
      hardEnd = true;
      break;
    }
  }
  if (!hardEnd) row.xs.push_back(CharX(line, end));
  // A line broken by wrapping shows its last index on the next line: a click after its text puts
  // the caret in front of its last character (the space it broke at).
  row.lastPlace = hardEnd || row.end == row.start ? row.end : row.end - 1;
}

// An index outside the row is clamped to its first or last place; a row without places gives 0.
PMReal TextPlaces::Row::XOf(int32 index) const {
  if (xs.empty()) return 0;
  const int32 at = std::clamp(index - start, 0, static_cast<int32>(xs.size()) - 1);
  return xs[static_cast<size_t>(at)];
}

// Compares the places up to lastPlace. A tie goes to the lower index: between places at 6 and 12,
// a click at 9 takes the one at 6.
int32 TextPlaces::Row::IndexNear(PMReal x) const {
  int32 best = start;
  PMReal distance = std::numeric_limits<PMReal>::max();
  for (int32 i = start; i <= lastPlace; ++i) {
    const PMReal d = std::abs(XOf(i) - x);
    if (d < distance) {
      distance = d;
      best = i;
    }
  }
  return best;
}

TextPlaces::TextPlaces(IDataBase* db, UID story) : db_(db), story_(story) {}

// Builds a line's row on first use and caches it. Failures are not cached, so a line without a row
// is tried again at the next call.
const TextPlaces::Row* TextPlaces::LineRow(int32 number) const {
  if (auto found = lines_.find(number); found != lines_.end()) return &found->second;
  const text::Composition* composition = PlacedComposition(db_, story_);
  const text::StoryData* data = PlacedStoryData(db_, story_);
  if (!composition || !data || number < 0 || number >= static_cast<int32>(composition->lines.size())) return nullptr;
  const text::ComposedLine& line = composition->lines[static_cast<size_t>(number)];
  // A line that starts at or after the end of the composed text, or that was put in no frame, has
  // no row.
  if (line.start >= composition->textEnd || line.frame < 0 || static_cast<size_t>(line.frame) >= composition->frames.size())
    return nullptr;
  Row row;
  row.frame = composition->frames[static_cast<size_t>(line.frame)].frame;
  // The frame may have been deleted since the story was composed.
  if (!db_->IsValidUID(row.frame)) return nullptr;
  row.holder = TextHolderOf(db_, row.frame);
  FillRow(row, line, data->Units());
  return &lines_.emplace(number, std::move(row)).first->second;
}

// Collects the rows of every table cell with text whose table is anchored on this line, so that
// IndexAt can test a point against them.
std::vector<TextPlaces::Row> TextPlaces::CellRowsOf(int32 number) const {
  std::vector<Row> rows;
  const text::Composition* composition = PlacedComposition(db_, story_);
  const text::StoryData* data = PlacedStoryData(db_, story_);
  const Row* line = LineRow(number);
  if (!composition || !data || !line) return rows;
  for (const text::OwnedItem& owned : data->OwnedItems()) {
    // The position is checked against the line first, which keeps the lookup of its character
    // inside the text.
    if (owned.position < line->start || owned.position >= line->end ||
        data->Units()[static_cast<size_t>(owned.position)] != kTextChar_TableAnchor)
      continue;
    InterfacePtr<ITableFrame> frame(UIDRef(db_, owned.uid), IID_ITABLEFRAME);
    InterfacePtr<ITableModel> table(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLEMODEL);
    InterfacePtr<ITableCellThreads> threads(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLECELLTHREADS);
    if (!table || !threads) continue;
    for (const ITableModel::Cell& cell : table->GetCellRecords()) {
      int32 start = 0, length = 0;
      if (!threads->GetCellTextRange(cell.gridID, &start, &length)) continue;
      for (Row& row : CellLines(start)) rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Gives the lines of the cell that contains the index, or nothing for an index in the main text.
// It goes from the cell's thread to its table, from the table to its anchor in the story, and from
// the anchor's line to the cell's box, in which the text is then composed.
std::vector<TextPlaces::Row> TextPlaces::CellLines(int32 index) const {
  std::vector<Row> rows;
  const text::Composition* composition = PlacedComposition(db_, story_);
  const text::StoryData* data = PlacedStoryData(db_, story_);
  if (!composition || !data) return rows;
  const int32 threadIndex = data->ThreadIndexAt(index);
  if (threadIndex <= 0) return rows;
  const text::Thread& thread = data->Threads()[static_cast<size_t>(threadIndex)];
  InterfacePtr<ITableModel> table = TableOwningThread(db_, thread.owner);
  if (!table) return rows;
  const UID tableFrame = table->GetTableFrameUID();
  InterfacePtr<ITableGeometry> geometry(table, IID_ITABLEGEOMETRY);
  if (!geometry) return rows;
  // The table stands on its anchor's line from the pen position of the anchor.
  const auto anchor = std::find_if(data->OwnedItems().begin(), data->OwnedItems().end(),
                                   [&](const text::OwnedItem& owned) { return owned.uid == tableFrame; });
  if (anchor == data->OwnedItems().end()) return rows;
  const Row* line = LineRow(composition->LineAt(anchor->position));
  if (!line) return rows;
  // Used as the point size when no style can be read at the anchor.
  PMReal size = 12;
  if (InterfacePtr<ITextScanner> scanner{UIDRef(db_, story_), IID_ITEXTSCANNER}) {
    if (IComposedStyle* style = scanner->QueryStyleAt(anchor->position)) size = style->GetPointSize();
  }
  // The rows as composition measured them for the anchor's line.
  const text::ComposedLine& anchorLine = composition->lines[static_cast<size_t>(composition->LineAt(anchor->position))];
  const std::vector<PMReal> heights =
      anchorLine.tableRows.empty() ? text::TableRowHeights(db_, story_, tableFrame, size) : anchorLine.tableRows;
  // Running sums of the heights: a line top of 100 with rows of 20 and 30 gives 100, 120 and 150.
  // The extra entry is the bottom of the last row, so a cell covering both rows runs from 100 to
  // 150.
  std::vector<PMReal> rowTop(heights.size() + 1, line->top);
  for (size_t r = 0; r < heights.size(); ++r) rowTop[r + 1] = rowTop[r] + heights[r];
  const PMReal column = geometry->GetColumnWidth();
  const PMReal left = line->XOf(anchor->position);
  for (const ITableModel::Cell& cell : table->GetCellRecords()) {
    if (cell.gridID != thread.key) continue;
    const GridArea& area = cell.area;
    // bottomRow is one past the cell's last row and may therefore equal the number of heights. An
    // area outside the measured rows gives no lines.
    if (area.topRow < 0 || area.bottomRow > static_cast<int32>(heights.size()) || area.bottomRow <= area.topRow) return rows;
    Row base;
    base.frame = line->frame;
    base.holder = line->holder;
    // Columns share one width: with the anchor at x 72 and columns of 100, a cell from column 1 to
    // 2 spans 172 to 272.
    base.cellLeft = left + area.leftCol * column;
    base.cellRight = left + area.rightCol * column;
    base.cellTop = rowTop[static_cast<size_t>(area.topRow)];
    base.cellBottom = rowTop[static_cast<size_t>(area.bottomRow)];
    // The cell's text composed as the view draws it.
    const PMRect box{base.cellLeft, base.cellTop, base.cellRight, base.cellBottom};
    // The thread's last index, which is also the last caret place: start 40 and length 6 give 45.
    const int32 terminator = thread.start + thread.length - 1;
    for (const text::ComposedLine& cellLine : text::ComposeCell(db_, story_, thread.start, thread.length, box, size)) {
      Row row = base;
      FillRow(row, cellLine, data->Units());
      rows.push_back(std::move(row));
    }
    if (rows.empty()) {
      // An empty cell: the caret at the start of its first line.
      Row row = base;
      row.start = row.end = row.lastPlace = thread.start;
      row.top = base.cellTop + text::kCellPadding * size;
      row.bottom = std::min(base.cellBottom, row.top + size * kCellLineFactor);
      row.xs.push_back(base.cellLeft + text::kCellInset);
      rows.push_back(std::move(row));
    }
    // The cell's last line ends at the cell's end: the caret may stand in front of it.
    Row& last = rows.back();
    // Indexes composition left out repeat the last x, so xs still has an entry for each index from
    // start to end.
    while (last.end < terminator) {
      last.xs.push_back(last.xs.back());
      ++last.end;
    }
    last.end = terminator;
    // Overrides FillRow's rule for wrapped lines, since no further line of this cell could show
    // the caret at its end.
    last.lastPlace = terminator;
    return rows;
  }
  return rows;
}

// Falls back to the cell's last line when no line holds the index.
std::optional<TextPlaces::Row> TextPlaces::CellRow(int32 index) const {
  std::vector<Row> rows = CellLines(index);
  for (Row& row : rows) {
    if (index >= row.start && index <= row.lastPlace) return std::move(row);
  }
  if (rows.empty()) return std::nullopt;
  return std::move(rows.back());
}

// The index must lie below the story's total length. Cells are looked up first, because their text
// has no place of its own among the main lines.
std::optional<TextPlaces::Row> TextPlaces::RowOf(int32 index) const {
  const text::Composition* composition = PlacedComposition(db_, story_);
  const text::StoryData* data = PlacedStoryData(db_, story_);
  if (!composition || !data || index < 0 || index >= data->Total()) return std::nullopt;
  if (data->ThreadIndexAt(index) > 0) return CellRow(index);
  const Row* row = LineRow(composition->LineAt(index));
  if (!row) return std::nullopt;
  return *row;
}

// The x, top and bottom are in the inner coordinates of the holder, not in window or spread units.
std::optional<TextPlaces::Place> TextPlaces::CaretAt(int32 index) const {
  const std::optional<Row> row = RowOf(index);
  if (!row) return std::nullopt;
  return Place{row->holder, row->XOf(index), row->top, row->bottom};
}

// Expects the point in the coordinates the rows use. Cells are tried before lines, because a table
// stands on its anchor's line and that line would otherwise take the click.
std::optional<int32> TextPlaces::IndexAt(UID textFrame, const PMPoint& inner) const {
  const text::Composition* composition = PlacedComposition(db_, story_);
  if (!composition) return std::nullopt;
  std::vector<int32> numbers;
  for (int32 n = 0; n < static_cast<int32>(composition->lines.size()); ++n) {
    const Row* row = LineRow(n);
    if (row && row->frame == textFrame) numbers.push_back(n);
  }
  if (numbers.empty()) return std::nullopt;
  // A table's cell under the point.
  // (its line under the point; between two the lower one, below the last the last).
  for (int32 n : numbers) {
    const std::vector<Row> cells = CellRowsOf(n);
    const Row* chosen = nullptr;
    for (const Row& cell : cells) {
      if (inner.x < cell.cellLeft || inner.x > cell.cellRight || inner.y < cell.cellTop || inner.y > cell.cellBottom) continue;
      // Later lines of the cell replace the choice until one reaches down to the point. With line
      // bottoms at 110 and 125, y 120 takes the second line, and so does y 140 if the cell is that
      // tall.
      chosen = &cell;
      if (inner.y <= cell.bottom) break;
    }
    if (chosen) return chosen->IndexNear(inner.x);
  }
  // The line under the point; between two lines the lower one, above the first the first, below
  // the last the last.
  const Row* chosen = LineRow(numbers.back());
  for (int32 n : numbers) {
    const Row* row = LineRow(n);
    if (inner.y <= row->bottom) {
      chosen = row;
      break;
    }
  }
  return chosen->IndexNear(inner.x);
}

// Gives the caret range of the thread around an index, both ends included. The index is clamped
// into the story first; without story data both results are 0.
void TextPlaces::ThreadOf(int32 index, int32& start, int32& terminator) const {
  start = 0;
  terminator = 0;
  const text::StoryData* data = PlacedStoryData(db_, story_);
  if (!data) return;
  const int32 thread = data->ThreadIndexAt(std::clamp(index, 0, std::max(0, data->Total() - 1)));
  if (thread < 0) return;
  start = data->Threads()[static_cast<size_t>(thread)].start;
  terminator = start + data->Threads()[static_cast<size_t>(thread)].length - 1;
}

// Steps back one character but not out of the thread. With a surrogate pair at 4 and 5, going back
// from 6 lands on 4.
int32 TextPlaces::Previous(int32 index) const {
  int32 start = 0, terminator = 0;
  ThreadOf(index, start, terminator);
  if (index <= start) return start;
  const std::u16string& units = PlacedStoryData(db_, story_)->Units();
  int32 at = index - 1;
  if (at > start && IsLowSurrogate(units[static_cast<size_t>(at)]) && IsHighSurrogate(units[static_cast<size_t>(at - 1)])) --at;
  return at;
}

// Mirrors Previous: with a pair at 4 and 5, going on from 4 lands on 6. The thread's last index is
// the furthest it goes.
int32 TextPlaces::Next(int32 index) const {
  int32 start = 0, terminator = 0;
  ThreadOf(index, start, terminator);
  if (index >= terminator) return terminator;
  const std::u16string& units = PlacedStoryData(db_, story_)->Units();
  int32 at = index + 1;
  if (at < terminator && IsHighSurrogate(units[static_cast<size_t>(index)]) && IsLowSurrogate(units[static_cast<size_t>(at)])) ++at;
  return at;
}

int32 TextPlaces::LineStart(int32 index) const {
  const std::optional<Row> row = RowOf(index);
  return row ? row->start : index;
}

// Uses lastPlace, so on a wrapped line the caret stops before the final character instead of
// showing up on the next line.
int32 TextPlaces::LineEnd(int32 index) const {
  const std::optional<Row> row = RowOf(index);
  return row ? row->lastPlace : index;
}

// Keeps the distance from the line's start rather than the x itself, so the move also works
// between frames. A caret 30 from its line's start looks for the place 30 from the start of the
// line above.
int32 TextPlaces::LineAbove(int32 index) const {
  const text::Composition* composition = PlacedComposition(db_, story_);
  const std::optional<Row> row = RowOf(index);
  if (!composition || !row) return index;
  if (const std::optional<Row> near = NeighbourCellLine(index, -1)) {
    return near->IndexNear(near->XOf(near->start) + row->XOf(index) - row->XOf(row->start));
  }
  // On a cell's first line the caret goes to the line's start and stays in the cell; the first
  // line of the main text does the same.
  if (PlacedStoryData(db_, story_)->ThreadIndexAt(index) > 0) return row->start;
  const int32 number = composition->LineAt(index);
  const Row* above = number > 0 ? LineRow(number - 1) : nullptr;
  if (number < 0 || !above) return row->start;
  return above->IndexNear(above->XOf(above->start) + row->XOf(index) - row->XOf(row->start));
}

// Works like LineAbove in the other direction; with no line below, the caret goes to the last
// place of its own line.
int32 TextPlaces::LineBelow(int32 index) const {
  const text::Composition* composition = PlacedComposition(db_, story_);
  const std::optional<Row> row = RowOf(index);
  if (!composition || !row) return index;
  if (const std::optional<Row> near = NeighbourCellLine(index, 1)) {
    return near->IndexNear(near->XOf(near->start) + row->XOf(index) - row->XOf(row->start));
  }
  if (PlacedStoryData(db_, story_)->ThreadIndexAt(index) > 0) return row->lastPlace;
  const int32 number = composition->LineAt(index);
  const Row* below = number >= 0 ? LineRow(number + 1) : nullptr;
  if (number < 0 || !below) return row->lastPlace;
  return below->IndexNear(below->XOf(below->start) + row->XOf(index) - row->XOf(row->start));
}

// An index in the main text has no cell lines and gives nothing, which sends LineAbove and
// LineBelow on to the story's own lines.
std::optional<TextPlaces::Row> TextPlaces::NeighbourCellLine(int32 index, int direction) const {
  std::vector<Row> rows = CellLines(index);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (index < rows[i].start || index > rows[i].lastPlace) continue;
    const std::ptrdiff_t next = std::ptrdiff_t(i) + direction;
    if (next < 0 || next >= std::ptrdiff_t(rows.size())) return std::nullopt;
    return std::move(rows[std::size_t(next)]);
  }
  return std::nullopt;
}

// The index must be inside the text. Surrogates count as word characters so that word moves do not
// split a pair, and apostrophes keep "don't" one word.
bool TextPlaces::IsWordCharacter(int32 index) const {
  const std::u16string& units = PlacedStoryData(db_, story_)->Units();
  const char16_t c = units[static_cast<size_t>(index)];
  return IsLowSurrogate(c) || IsHighSurrogate(c) || std::iswalnum(static_cast<wint_t>(c)) || c == u'\'' || c == u'\u2019';
}

// Goes back over separators first, then over the word. In "one two  " index 9 leads to 4, and 4
// leads to 0.
int32 TextPlaces::WordBefore(int32 index) const {
  int32 start = 0, terminator = 0;
  ThreadOf(index, start, terminator);
  if (!PlacedStoryData(db_, story_)) return index;
  int32 at = std::min(index, terminator);
  while (at > start && !IsWordCharacter(at - 1)) --at;
  while (at > start && IsWordCharacter(at - 1)) --at;
  return at;
}

// Goes over the rest of the word first, then the separators, so it lands where the next word
// begins: index 1 in "one two" leads to 4.
int32 TextPlaces::WordAfter(int32 index) const {
  int32 start = 0, terminator = 0;
  ThreadOf(index, start, terminator);
  if (!PlacedStoryData(db_, story_)) return index;
  int32 at = std::max(index, start);
  while (at < terminator && IsWordCharacter(at)) ++at;
  while (at < terminator && !IsWordCharacter(at)) ++at;
  return at;
}

// With an anchor in a thread from 40 to 45, index 60 becomes 45 and index 12 becomes 40.
int32 TextPlaces::WithinThreadOf(int32 anchor, int32 index) const {
  int32 start = 0, terminator = 0;
  ThreadOf(anchor, start, terminator);
  return std::clamp(index, start, terminator);
}

// Gives the stretches to highlight for the range, whose end is exclusive, with at most one span
// per row.
std::vector<TextPlaces::Span> TextPlaces::SpansOf(int32 from, int32 to) const {
  std::vector<Span> spans;
  if (to <= from) return spans;
  const text::Composition* composition = PlacedComposition(db_, story_);
  const text::StoryData* data = PlacedStoryData(db_, story_);
  if (!composition || !data) return spans;
  const auto add = [&](const Row& row) {
    const int32 a = std::max(from, row.start), b = std::min(to, row.end);
    // A zero-width span is kept when the range goes on past the row. An empty line at 10 gets one
    // for the range 5 to 20, but none for 5 to 10.
    if (b < a || (b == a && to <= row.end)) return;
    spans.push_back({row.holder, row.XOf(a), row.XOf(b), row.top, row.bottom});
  };
  // A range that starts in a cell is shown in that cell's lines alone.
  if (data->ThreadIndexAt(from) > 0) {
    for (const Row& row : CellLines(from)) add(row);
    return spans;
  }
  const int32 first = composition->LineAt(from);
  // Looks up the character before the end, so a range that stops at the start of a line does not
  // include that line.
  const int32 last = composition->LineAt(std::max(from, to - 1));
  if (first < 0) return spans;
  for (int32 n = first; n <= (last < 0 ? first : last); ++n) {
    if (const Row* row = LineRow(n)) add(*row);
  }
  return spans;
}

}  // namespace hs
