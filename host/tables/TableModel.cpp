// The table model's interfaces: the grid (0xB606, persistent), the cells' threads (0x26C), the
// text container (0xB64F) and the grid changes (0xB63B); and the table frame's link to its model
// (0xB62E, persistent).
//
// Stored forms: the grid: rows, columns, header rows, footer rows, table frame UID, story UID,
// a uint32 cell count and per cell its area (four int32), grid id, kind and frame UID. The table
// frame: its model's UID.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/IPMStream.h"
#include "host/tables/ITableCellLink.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/detail/TableAttrStore.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

// The grid is a list of cell records, each covering a half-open area of rows and columns. A merged
// cell is one record with a larger area, so all addresses inside it resolve to the same record
// through Find. The other classes on this boss hold no copy of the grid and ask this one each
// time.
class TableModel final : public CPMUnknown<ITableModel> {
public:
  explicit TableModel(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetTotalRows() const override { return rows_; }
  int32 GetTotalCols() const override { return cols_; }
  int32 GetHeaderRows() const override { return header_; }
  int32 GetFooterRows() const override { return footer_; }
  // Gives one address per record, its top left corner, in record order. A merged cell thus appears
  // once, and the addresses it covers are left out.
  std::vector<GridAddress> GetCells() const override {
    std::vector<GridAddress> anchors;
    for (const Cell& cell : cells_) anchors.push_back(cell.area.TopLeft());
    return anchors;
  }
  bool16 IsValidGridAddress(const GridAddress& a) const override {
    return a.row >= 0 && a.row < rows_ && a.col >= 0 && a.col < cols_ ? kTrue : kFalse;
  }
  // Takes any address inside the cell, not just its anchor. After rows 0 to 1 and columns 0 to 1
  // are merged, address (1, 1) gives the area {0, 0, 2, 2}. An address outside the grid gives a
  // default area.
  GridArea GetCellArea(const GridAddress& a) const override {
    const Cell* cell = Find(a);
    return cell ? cell->area : GridArea();
  }
  // 0 means that no cell was found. InsertTable numbers cells from 1 and GetCellThread refuses 0,
  // so the value must not be given to a real cell.
  int32 GetGridID(const GridAddress& a) const override {
    const Cell* cell = Find(a);
    return cell ? cell->gridID : 0;
  }
  ClassID GetCellContentType(const GridAddress& a) const override {
    const Cell* cell = Find(a);
    return cell ? cell->kind : kInvalidClass;
  }
  UID GetGraphicCellFrame(const GridAddress& a) const override {
    const Cell* cell = Find(a);
    return cell ? cell->frame : kInvalidUID;
  }
  UID GetTableFrameUID() const override { return tableFrame_; }
  UID GetStoryUID() const override { return story_; }

  // Replaces the whole grid in one step and checks nothing. The caller must pass records that lie
  // within the given rows and columns and do not overlap, since Find stops at the first match.
  void Setup(int32 rows, int32 cols, int32 headerRows, int32 footerRows, UID tableFrame, UID story,
             const std::vector<Cell>& cells) override {
    PreDirty();
    rows_ = rows;
    cols_ = cols;
    header_ = headerRows;
    footer_ = footerRows;
    tableFrame_ = tableFrame;
    story_ = story;
    cells_ = cells;
  }
  const std::vector<Cell>& GetCellRecords() const override { return cells_; }
  // Changes to cells go through here as a whole list, so that PreDirty runs before the data
  // changes. References taken from GetCellRecords must not be used for the old cells after this
  // call.
  void SetCellRecords(const std::vector<Cell>& cells) override {
    PreDirty();
    cells_ = cells;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // One routine both reads and writes. The UIDs pass through uint32 variables and are assigned
    // back afterwards, which changes nothing when writing.
    uint32 frame = tableFrame_, story = story_;
    stream->XferInt32(rows_);
    stream->XferInt32(cols_);
    stream->XferInt32(header_);
    stream->XferInt32(footer_);
    stream->XferUInt32(frame);
    stream->XferUInt32(story);
    tableFrame_ = frame;
    story_ = story;
    uint32 count = static_cast<uint32>(cells_.size());
    stream->XferUInt32(count);
    // Must come after the count is transferred: when writing, the count is the size of this list,
    // and when reading, the loop appends to it.
    if (stream->IsReading()) cells_.clear();
    // Ends at the first stream error, so a count larger than the data does not keep the loop
    // running.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      Cell cell = stream->IsWriting() ? cells_[i] : Cell();
      uint32 kind = cell.kind.Get(), cellFrame = cell.frame;
      stream->XferInt32(cell.area.topRow);
      stream->XferInt32(cell.area.leftCol);
      stream->XferInt32(cell.area.bottomRow);
      stream->XferInt32(cell.area.rightCol);
      stream->XferInt32(cell.gridID);
      stream->XferUInt32(kind);
      stream->XferUInt32(cellFrame);
      cell.kind = ClassID(kind);
      cell.frame = cellFrame;
      // A record cut off in the middle is dropped, while the complete ones before it stay.
      if (stream->IsReading() && stream->GetStreamState() == kStreamStateGood) cells_.push_back(cell);
    }
  }

private:
  // Searches the records in order and returns null for an address outside the grid or one that no
  // record covers. The pointer leads into cells_ and is valid only until the list changes.
  const Cell* Find(const GridAddress& a) const {
    if (!IsValidGridAddress(a)) return nullptr;
    for (const Cell& cell : cells_) {
      if (cell.area.Contains(a)) return &cell;
    }
    return nullptr;
  }

  int32 rows_ = 0, cols_ = 0, header_ = 0, footer_ = 0;
  UID tableFrame_ = kInvalidUID;
  UID story_ = kInvalidUID;
  std::vector<Cell> cells_;
};

// Finds the story that holds the table's text, by the UID in the table model and in the table's
// own database. Without a table model the pointer is empty, and callers test for that.
InterfacePtr<ITextModel> StoryModel(const IPMUnknown* table) {
  InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
  return model ? InterfacePtr<ITextModel>(UIDRef(GetDataBase(table), model->GetStoryUID()), IID_ITEXTMODEL)
               : InterfacePtr<ITextModel>();
}

// A cell's text is a thread of the story, identified by the table frame's UID together with the
// cell's grid ID. The frame UID is part of the key because grid IDs start again at 1 in each
// inserted table.
class TableCellThreads final : public CPMUnknown<ITableCellThreads> {
public:
  explicit TableCellThreads(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Returns the index into the story's thread list, or -1 when the table, the story or the thread
  // is missing. Graphic cells made by InsertTable have no thread and give -1.
  int32 GetCellThread(int32 gridID) const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> story = StoryModel(this);
    return table && story && gridID > 0 ? story->GetData().FindThread(table->GetTableFrameUID(), gridID) : -1;
  }

  // Reads the range from the story at the time of the call, so it should be asked for again after
  // the text was edited. Either output may be null, and both stay untouched when kFalse is
  // returned.
  bool16 GetCellTextRange(int32 gridID, int32* start, int32* length) const override {
    const int32 n = GetCellThread(gridID);
    if (n < 0) return kFalse;
    InterfacePtr<ITextModel> story = StoryModel(this);
    const text::Thread& thread = story->GetData().Threads()[static_cast<std::size_t>(n)];
    if (start) *start = thread.start;
    if (length) *length = thread.length;
    return kTrue;
  }
};

class TableTextContainer final : public CPMUnknown<ITableTextContainer> {
public:
  explicit TableTextContainer(IPMUnknown* boss) : CPMUnknown(boss) {}
  // forget() passes the reference on to the caller, as a Query method does, instead of letting the
  // temporary pointer release it.
  ITextModel* QueryTextModel() const override { return StoryModel(this).forget(); }
};

// Changes to the table after it was inserted. Merging and placing frames rewrite the cell records
// and erase text in the story; the overrides go to the attribute store on the same boss.
class TableCommands final : public CPMUnknown<ITableCommands> {
public:
  explicit TableCommands(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Sorts all records first and changes the table only when none stands in the way. In a 3 by 3
  // table, merging {0, 0, 2, 2} gives cell 1 the whole area, drops cells 2, 4 and 5 with their
  // text, and keeps 3 and 6 to 9 as they are.
  bool16 MergeCells(const GridArea& area) override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> story = StoryModel(this);
    if (!table || !story || area.topRow < 0 || area.leftCol < 0 || area.bottomRow > table->GetTotalRows() ||
        area.rightCol > table->GetTotalCols() || area.bottomRow <= area.topRow || area.rightCol <= area.leftCol)
      return kFalse;
    std::vector<ITableModel::Cell> kept;
    std::vector<int32> dropped;
    for (const ITableModel::Cell& cell : table->GetCellRecords()) {
      const GridArea& c = cell.area;
      // Areas are half-open, so cells that only touch do not overlap: a cell starting at column 2
      // is outside an area whose rightCol is 2.
      const bool overlaps = c.topRow < area.bottomRow && area.topRow < c.bottomRow && c.leftCol < area.rightCol &&
                            area.leftCol < c.rightCol;
      const bool within = c.topRow >= area.topRow && c.bottomRow <= area.bottomRow && c.leftCol >= area.leftCol &&
                          c.rightCol <= area.rightCol;
      // A cell that is partly inside, such as an earlier merge reaching over the edge, refuses the
      // whole merge. Nothing has been changed at this point.
      if (overlaps && !within) return kFalse;
      if (!overlaps) {
        kept.push_back(cell);
      } else if (c.TopLeft() == area.TopLeft()) {
        // The top left cell survives with its grid ID, kind and frame, so its thread is still
        // found under the same key.
        ITableModel::Cell merged = cell;
        merged.area = area;
        kept.push_back(merged);
      } else {
        dropped.push_back(cell.gridID);
      }
    }
    // Text is erased only after the loop, because a later record could still refuse the merge.
    for (int32 id : dropped) DropThread(*table, *story, id);
    table->SetCellRecords(kept);
    return kTrue;
  }

  // Turns a cell into a graphic cell: makes the content object, moves the frame below it, erases
  // the cell's text and links the content back to this table.
  bool16 PlaceFrameInCell(const GridAddress& address, UID frame) override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> story = StoryModel(this);
    if (!table || !story || !table->IsValidGridAddress(address)) return kFalse;
    // The frame becomes the only child of the cell's content, which links to the table.
    IDataBase* db = hs::GetDataBase(this);
    const UID content = db && db->IsValidUID(frame) ? layout::NewObject(db, kGraphicCellContentBoss) : kInvalidUID;
    if (content == kInvalidUID) return kFalse;
    // The frame leaves its old parent before it gets the new one.
    layout::Detach(db, frame);
    layout::AddChild(db, content, frame);
    // Works on a copy, which SetCellRecords puts back as a whole once the cell is changed.
    std::vector<ITableModel::Cell> cells = table->GetCellRecords();
    for (ITableModel::Cell& cell : cells) {
      // The address may be anywhere in a merged cell; the link below stores the cell's anchor
      // instead of the address passed in.
      if (!cell.area.Contains(address)) continue;
      DropThread(*table, *story, cell.gridID);
      cell.kind = kGraphicCellContentBoss;
      cell.frame = frame;
      InterfacePtr<ITableCellLink>(UIDRef(db, content), IID_ITABLECELLLINK)->SetCell(hs::GetUID(this), cell.area.TopLeft());
    }
    table->SetCellRecords(cells);
    return kTrue;
  }

  // A cell gets the list as soon as it overlaps the area, even if a merged cell reaches beyond it;
  // MergeCells would refuse such an area. The attributes are stored once, under the cell's anchor.
  bool16 ApplyCellOverrides(const AttributeBossList* list, const GridArea& area) override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!list || !table || !store || area.topRow < 0 || area.leftCol < 0 || area.bottomRow > table->GetTotalRows() ||
        area.rightCol > table->GetTotalCols() || area.bottomRow <= area.topRow || area.rightCol <= area.leftCol)
      return kFalse;
    for (const GridAddress& anchor : table->GetCells()) {
      const GridArea cell = table->GetCellArea(anchor);
      const bool overlaps = cell.topRow < area.bottomRow && area.topRow < cell.bottomRow && cell.leftCol < area.rightCol &&
                            area.leftCol < cell.rightCol;
      if (overlaps) store->ApplyToCell(anchor, *list);
    }
    return kTrue;
  }
  bool16 ApplyTableOverrides(const AttributeBossList* list) override {
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!list || !store) return kFalse;
    store->ApplyToTable(*list);
    return kTrue;
  }
  bool16 ApplyRowOverrides(const AttributeBossList* list, int32 first, int32 count) override {
    return ApplyRange(list, first, count, true);
  }
  bool16 ApplyColumnOverrides(const AttributeBossList* list, int32 first, int32 count) override {
    return ApplyRange(list, first, count, false);
  }

private:
  // Shared by rows and columns. The count is compared with what is left after first, so first +
  // count is not computed before it is known to fit. With 5 rows and first 3, a count of 2 passes
  // and 3 is refused.
  bool16 ApplyRange(const AttributeBossList* list, int32 first, int32 count, bool rows) {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!list || !table || !store || first < 0 || count <= 0 || count > (rows ? table->GetTotalRows() : table->GetTotalCols()) - first)
      return kFalse;
    for (int32 n = first; n < first + count; ++n) {
      if (rows) store->ApplyToRow(n, *list);
      else store->ApplyToColumn(n, *list);
    }
    return kTrue;
  }

  // Erases the cell's text range and deletes the owned objects that Erase reports, so that objects
  // anchored in the text do not stay behind. A cell without a thread is left alone.
  static void DropThread(ITableModel& table, ITextModel& story, int32 gridID) {
    const int32 n = story.GetData().FindThread(table.GetTableFrameUID(), gridID);
    if (n < 0) return;
    // Copied, because Erase changes the story the thread list belongs to.
    const text::Thread thread = story.GetData().Threads()[static_cast<std::size_t>(n)];
    text::DeleteOwnedObjects(hs::GetDataBase(&table), story.EditData().Erase(thread.start, thread.length));
  }
};

class TableFrame final : public CPMUnknown<ITableFrame> {
public:
  explicit TableFrame(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Until SetModel has run, the reference has the database but kInvalidUID as its object.
  UIDRef GetModelRef() const override { return UIDRef(GetDataBase(), model_); }
  void SetModel(UID model) override {
    PreDirty();
    model_ = model;
  }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 model = model_;
    stream->XferUInt32(model);
    model_ = model;
  }

private:
  UID model_ = kInvalidUID;
};

}  // namespace

// The two persistent classes are those with a ReadWrite; the others keep no data and work from the
// table model and the story.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableModel, kTableModelImpl);
HS_REGISTER_IMPLEMENTATION(TableCellThreads, kTableCellThreadsImpl);
HS_REGISTER_IMPLEMENTATION(TableTextContainer, kTableTextContainerImpl);
HS_REGISTER_IMPLEMENTATION(TableCommands, kTableCommandsImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableFrame, kTableFrameImpl);

}  // namespace hs
