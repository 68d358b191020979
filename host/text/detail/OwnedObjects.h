#pragma once
// Deleting and copying the objects of owned items with the text that anchors them (host-internal).

#include "host/text/detail/StoryData.h"

#include <functional>
#include <set>
#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::text {

// Deletes each item with everything below it (a table frame with its table model and the frames
// of its graphic cells).
void DeleteOwnedObjects(IDataBase* db, const std::vector<OwnedItem>& items);

// When the item is a table frame and copy its copy (in the target database): gives the copy a
// copy of the table model whose graphic cells hold copies of their content, made by
// copyContent (the content object of a cell, the frame itself when it has none; answers the
// copy or kInvalidUID).
void CopyTableModel(IDataBase* source, UID item, IDataBase* target, UID copy, const std::function<UID(UID)>& copyContent);

// Inserts a copy of [start, start + length) of the source text at the position of the target
// story: the text with exactly its runs, and the owned items anchored in it. Each item is copied
// (a new object with everything below it, whose text frames show copies of their stories; a
// table frame with a new table model and new frames in its graphic cells), recorded at its anchor's new place and given copies of the threads it
// owns, whose owned items are copied the same way, at any depth. With moveItems the items
// themselves are recorded in the target instead (for a source story about to be deleted). The
// items are linked to the target story. The source is not the target's own data (a story copying
// from itself passes a copy taken before it changed). A range that is exactly an owned thread,
// copied to a thread boundary, arrives as a new thread of the same owner and key. The caller
// checked both ranges. Items named in restored are recorded as themselves, without their
// threads and registration (their mementos put those back).
void CopyText(IDataBase* db, const StoryData& source, int32 start, int32 length, UID targetStory, int32 position,
              bool moveItems = false, const std::set<UID>& restored = {});

}  // namespace hs::text
