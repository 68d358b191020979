#include "host/text/detail/OwnedObjects.h"

#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/tables/ITableCellLink.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IOwnedItem.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/TextFrames.h"

#include <set>

namespace hs::text {

namespace {

InterfacePtr<ITableModel> TableOf(IDataBase* db, UID tableFrame) {
  InterfacePtr<ITableFrame> frame(UIDRef(db, tableFrame), IID_ITABLEFRAME);
  return frame ? InterfacePtr<ITableModel>(frame->GetModelRef(), IID_ITABLEMODEL) : InterfacePtr<ITableModel>();
}

// What a graphic cell holds: the content object whose child the cell's frame is (the frame
// itself when it has no such parent); kInvalidUID for none.
UID CellContentOf(IDataBase* db, UID frame) {
  if (frame == kInvalidUID || !db->IsValidUID(frame)) return kInvalidUID;
  const UID parent = layout::ParentOf(db, frame);
  return parent != kInvalidUID && db->GetClass(parent) == kGraphicCellContentBoss ? parent : frame;
}

// Links the item to the story that now anchors it; a table frame's model learns its frame too.
void Link(IDataBase* db, UID item, UID story) {
  if (InterfacePtr<IAnchoredItem> anchored{UIDRef(db, item), IID_IANCHOREDITEM}) anchored->SetStoryUID(story);
  if (InterfacePtr<IOwnedItem> owned{UIDRef(db, item), IID_IOWNEDITEM}) owned->SetTextModelUID(story);
  if (InterfacePtr<ITableModel> table = TableOf(db, item)) {
    table->Setup(table->GetTotalRows(), table->GetTotalCols(), table->GetHeaderRows(), table->GetFooterRows(), item, story,
                 table->GetCellRecords());
  }
}

// A copy of the item with everything below it; a table frame gets a copy of its model, whose
// graphic cells hold copies of their frames. Text frames in the copies show copies of their
// stories.
UID CopyItem(IDataBase* db, UID item) {
  const UID copy = layout::CopyTree(db, item, db, kInvalidUID);
  if (copy == kInvalidUID) return copy;
  // Text frames inside the copy (an inline holding a text frame) show a copy of their story.
  if (!TableOf(db, item)) FinishDuplicate(db, {item}, {copy});
  CopyTableModel(db, item, db, copy, [db](UID content) {
    const UID contentCopy = layout::CopyTree(db, content, db, kInvalidUID);
    FinishDuplicate(db, {content}, {contentCopy});
    return contentCopy;
  });
  return copy;
}

// Records (copies or moves) the source's owned items anchored in [start, start + length) at
// their places from the position of the target, with the threads they own. Each item is taken
// once, so a damaged story whose item owns the thread anchoring it ends.
void CopyOwnedItems(IDataBase* db, const StoryData& source, int32 start, int32 length, UID targetStory, StoryData& target,
                    int32 position, bool moveItems, const std::set<UID>& restored, std::set<UID>& taken) {
  for (const OwnedItem& item : source.OwnedItems()) {
    if (item.position < start || item.position - start >= length || !taken.insert(item.uid).second) continue;
    const bool restore = restored.contains(item.uid);
    const UID uid = moveItems || restore ? item.uid : CopyItem(db, item.uid);
    if (uid == kInvalidUID) continue;
    target.SetOwned(position + item.position - start, item.itemClass, uid);
    Link(db, uid, targetStory);
    if (restore) continue;
    if (source.IsRegistered(item.uid)) target.Register(uid);
    for (const Thread& thread : source.Threads()) {
      if (thread.owner != item.uid) continue;
      const int32 at = target.AppendThread(uid, thread.ownerClass, thread.key, source.Copy(thread.start, thread.length));
      CopyOwnedItems(db, source, thread.start, thread.length, targetStory, target, at, moveItems, restored, taken);
    }
  }
}

}  // namespace

void CopyTableModel(IDataBase* source, UID item, IDataBase* target, UID copy, const std::function<UID(UID)>& copyContent) {
  InterfacePtr<ITableModel> table = TableOf(source, item);
  InterfacePtr<ITableFrame> copiedFrame(UIDRef(target, copy), IID_ITABLEFRAME);
  if (!table || !copiedFrame) return;
  const UID model = layout::CopyTree(source, GetUID(table), target, kInvalidUID);
  InterfacePtr<ITableModel> copiedTable(UIDRef(target, model), IID_ITABLEMODEL);
  if (!copiedTable) return;
  std::vector<ITableModel::Cell> cells = table->GetCellRecords();
  for (ITableModel::Cell& cell : cells) {
    const UID content = CellContentOf(source, cell.frame);
    if (content == kInvalidUID) continue;
    const UID contentCopy = copyContent(content);
    if (content == cell.frame || contentCopy == kInvalidUID) {
      cell.frame = contentCopy;
      continue;
    }
    cell.frame = layout::UIDAt(layout::ChildrenOf(target, contentCopy), 0);
    if (InterfacePtr<ITableCellLink> link{UIDRef(target, contentCopy), IID_ITABLECELLLINK}) link->SetCell(model, cell.area.TopLeft());
  }
  copiedFrame->SetModel(model);
  copiedTable->SetCellRecords(cells);
}

void DeleteOwnedObjects(IDataBase* db, const std::vector<OwnedItem>& items) {
  if (!db) return;
  for (const OwnedItem& item : items) {
    if (!db->IsValidUID(item.uid)) continue;
    if (InterfacePtr<ITableModel> table = TableOf(db, item.uid)) {
      for (const ITableModel::Cell& cell : table->GetCellRecords()) {
        const UID content = CellContentOf(db, cell.frame);
        if (content != kInvalidUID) layout::DeleteTree(db, content);
      }
      const UID model = GetUID(table);
      table.reset();
      if (db->IsValidUID(model)) db->DeleteUID(model);
    }
    layout::DeleteTree(db, item.uid);
  }
}

void CopyText(IDataBase* db, const StoryData& source, int32 start, int32 length, UID targetStory, int32 position,
              bool moveItems, const std::set<UID>& restored) {
  InterfacePtr<ITextModel> to(UIDRef(db, targetStory), IID_ITEXTMODEL);
  if (!to || length <= 0 || &to->GetData() == &source) return;
  StoryData& target = to->EditData();
  if (source.IsWholeThread(start, length) && target.IsThreadBoundary(position)) {
    const Thread& thread = source.Threads()[static_cast<std::size_t>(source.ThreadIndexAt(start))];
    target.InsertThread(position, thread.owner, thread.ownerClass, thread.key, source.Copy(start, length));
  } else {
    target.InsertFragment(position, source.Copy(start, length));
  }
  std::set<UID> taken;
  CopyOwnedItems(db, source, start, length, targetStory, target, position, moveItems, restored, taken);
}

}  // namespace hs::text
