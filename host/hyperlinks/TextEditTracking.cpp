/*
 * Runs a text edit and then carries hyperlink sources and anchored positions of the same story
 * along with it. The growth of the text, measured around the edit, and the removed length form a
 * Change, which maps old positions to new ones. The document's hyperlink table then leads to the
 * sources and the destinations, and only objects whose values differ are set.
 */
#include "host/hyperlinks/TextEditTracking.h"

#include "host/database/DataBase.h"
#include "host/hyperlinks/IAnchoredTextPosition.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkAnchorData.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/ITextModel.h"
#include "host/text/commands/ITextEditCmdData.h"

#include <algorithm>

namespace hs::hyperlinks {

namespace {

// Replacing 3 characters at 10 by 5 gives start 10, removed 3, delta 2: position 11 falls back to
// 10, and 13, just behind the removed text, becomes 15.
struct Change {
  int32 start;
  int32 removed;
  int32 delta;

  // The position after the change; shiftAtStart: text inserted exactly at the position moves it.
  int32 Move(int32 position, bool shiftAtStart) const {
    if (removed > 0 && position >= start && position < start + removed) return start;
    if (position > start || (position == start && (removed > 0 || shiftAtStart))) return position + delta;
    return position;
  }
};

}  // namespace

void TrackTextEdit(ITextModel& model, const TextEdit& edit, const std::function<void()>& apply) {
  // Must be read before the edit runs, since the inserted length is derived from the difference in
  // total length.
  const int32 before = model.TotalLength();
  apply();
  int32 removed = 0;
  switch (edit.kind) {
    case TextEdit::Kind::kInsert:
    case TextEdit::Kind::kInsertFragment: break;
    case TextEdit::Kind::kDelete:
    case TextEdit::Kind::kReplace: removed = edit.length; break;
    default: return;
  }
  const Change change{edit.start, removed, model.TotalLength() - before};
  // A replacement by text of equal length still goes on, because positions inside the removed text
  // move to its start.
  if (change.delta == 0 && removed == 0) return;
  IDataBase* db = GetDataBase(&model);
  const UID story = GetUID(&model);
  // A document that never had hyperlinks keeps its table unmade (its stored form unchanged).
  const std::vector<uchar> stored = layout::Db(db)->CaptureImplementation(db->GetRootUID(), kHyperlinkTableImpl, false);
  // Also true for an empty capture, so both no stored data and zero counts end here.
  if (std::all_of(stored.begin(), stored.end(), [](uchar byte) { return byte == 0; })) return;
  InterfacePtr<IHyperlinkTable> table(layout::DocumentOf(db), IID_IHYPERLINKTABLE);
  if (!table) return;
  for (int32 i = 0; i < table->GetHyperlinkCount(); ++i) {
    InterfacePtr<IHyperlink> hyperlink(UIDRef(db, table->GetNthHyperlink(i)), IID_IHYPERLINK);
    // A missing hyperlink, or a source without range data, leaves this pointer null and is skipped
    // below.
    InterfacePtr<IHyperlinkSourceRangeData> range(UIDRef(db, hyperlink ? hyperlink->GetSourceUID() : kInvalidUID),
                                                  IID_IHYPERLINKSOURCERANGEDATA);
    if (!range || range->GetStoryUID() != story) continue;
    // The two ends treat an insertion at their own position differently. For a source at 10 with
    // length 5, 3 characters inserted at 10 move it to 13 to 18, while 3 inserted at 15 leave it
    // as it was.
    const int32 start = change.Move(range->GetStart(), true);
    // An empty source at 10 needs the max: inserting 3 there moves the start to 13 but not the
    // end, and the length would become -3.
    const int32 end = std::max(start, change.Move(range->GetStart() + range->GetLength(), false));
    if (start != range->GetStart() || end - start != range->GetLength()) range->Set(story, start, end - start);
  }
  for (UID destination : table->GetDestinations()) {
    InterfacePtr<IHyperlinkAnchorData> anchor(UIDRef(db, destination), IID_IHYPERLINKANCHORDATA);
    InterfacePtr<IAnchoredTextPosition> position(UIDRef(db, anchor ? anchor->GetPositionUID() : kInvalidUID),
                                                 IID_IANCHOREDTEXTPOSITION);
    if (!position || position->GetStoryUID() != story) continue;
    const int32 moved = change.Move(position->GetTextIndex(), true);
    if (moved != position->GetTextIndex()) position->Set(story, moved);
  }
}

}  // namespace hs::hyperlinks
