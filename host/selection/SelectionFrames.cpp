/*
 * Turns a text selection into the list of frames that show it, by walking the text frames of the
 * story and mapping each match to its parent.
 */
#include "host/selection/SelectionFrames.h"

#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ITextTarget.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/detail/TextFrames.h"

namespace hs::selection {

namespace {

// True when the text frame shows a part of [start, end), or the caret position start == end.
bool FrameShowsRange(const ITextFrameColumn& frame, int32 start, int32 end) {
  const int32 first = frame.TextStart();
  const int32 last = first + frame.TextSpan();
  // Both ends count for a caret: with a frame over 10 to 15, a caret at 15, after the last
  // character, is still found.
  if (start == end) return first <= start && start <= last;
  // Half-open ranges must share a character: for the same frame, 14 to 20 matches but 15 to 20
  // does not.
  return start < last && first < end;
}

}  // namespace

void CollectSelectionFrames(const ITextTarget* target, UIDList* frames) {
  if (!frames) return;
  // A null or invalid target gives a null story, which still empties the caller's list below.
  const UIDRef story = target && target->IsValid() ? target->GetTextModelRef() : UIDRef();
  *frames = UIDList(story.GetDataBase());
  if (story.IsNull()) return;
  IDataBase* db = story.GetDataBase();
  for (UID textFrame : text::FramesOf(db, story.GetUID())) {
    InterfacePtr<ITextFrameColumn> column(UIDRef(db, textFrame), IID_ITEXTFRAMECOLUMN);
    if (!column || !FrameShowsRange(*column, target->GetStart(), target->GetEnd())) continue;
    InterfacePtr<IHierarchy> hierarchy(UIDRef(db, textFrame), IID_IHIERARCHY);
    // A text frame without a hierarchy or a parent stands for itself.
    const UID frame = hierarchy && hierarchy->GetParentUID() != kInvalidUID ? hierarchy->GetParentUID() : textFrame;
    // Text frames with the same parent would otherwise list it repeatedly.
    if (!frames->Contains(frame)) frames->Append(frame);
  }
}

}  // namespace hs::selection
