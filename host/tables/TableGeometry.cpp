// Where tables lie: the table model's geometry (0xB61E, persistent), the table frame's place in
// the hierarchy (computed: below the text frame showing its anchor) and the link of a graphic
// cell's content to its table (0xCA38, persistent).
//
// Stored forms: the geometry: row height and column width (two reals). The link: the table
// model's UID and the cell's row and column (int32 each).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/tables/ITableCellLink.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

namespace {

// The text frame showing the table's anchor: the first frame of its story's thread.
UID HolderTextFrame(IDataBase* db, const ITableModel* table) {
  if (!db || !table || !db->IsValidUID(table->GetStoryUID())) return kInvalidUID;
  const std::vector<UID> frames = text::FramesOf(db, table->GetStoryUID());
  return frames.empty() ? kInvalidUID : frames.front();
}

class TableGeometry final : public CPMUnknown<ITableGeometry> {
public:
  explicit TableGeometry(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMRect GetCellBounds(const GridAddress& cell) const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    if (!table || !table->IsValidGridAddress(cell)) return {};
    const GridArea area = table->GetCellArea(cell);
    return {area.leftCol * columnWidth_, area.topRow * rowHeight_, area.rightCol * columnWidth_, area.bottomRow * rowHeight_};
  }
  PMRect GetTableBounds() const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    return table ? PMRect{0, 0, table->GetTotalCols() * columnWidth_, table->GetTotalRows() * rowHeight_} : PMRect{};
  }
  PMMatrix GetTableTransform() const override {
    const UIDRef holder = GetHolderFrame();
    if (holder.IsNull()) return {};
    const PMRect bounds = layout::PathBounds(holder.GetDataBase(), holder.GetUID());
    return PMMatrix::Translation(bounds.Left(), bounds.Top());
  }
  UIDRef GetHolderFrame() const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    const UID textFrame = HolderTextFrame(GetDataBase(), table);
    const UID holder = textFrame == kInvalidUID ? kInvalidUID : layout::ParentOf(GetDataBase(), textFrame);
    return holder == kInvalidUID ? UIDRef() : UIDRef(GetDataBase(), holder);
  }

  PMReal GetRowHeight() const override { return rowHeight_; }
  PMReal GetColumnWidth() const override { return columnWidth_; }
  void SetSizes(PMReal rowHeight, PMReal columnWidth) override {
    PreDirty();
    rowHeight_ = rowHeight;
    columnWidth_ = columnWidth;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferReal(rowHeight_);
    stream->XferReal(columnWidth_);
  }

private:
  PMReal rowHeight_ = 60.0;
  PMReal columnWidth_ = 100.0;
};

// The table frame in the hierarchy: its parent is the text frame showing its anchor; it has no
// children and no text frame lists it among its children. Changes of the tree leave it alone.
class TableFrameHierarchy final : public CPMUnknown<IHierarchy> {
public:
  explicit TableFrameHierarchy(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetChildCount() const override { return 0; }
  UID GetChildUID(int32) const override { return kInvalidUID; }
  IHierarchy* QueryChild(int32) const override { return nullptr; }
  int32 GetChildIndex(UID) const override { return -1; }
  std::vector<UID> GetChildren() const override { return {}; }
  UID GetParentUID() const override {
    InterfacePtr<ITableFrame> frame(this, IID_ITABLEFRAME);
    InterfacePtr<ITableModel> table(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLEMODEL);
    return HolderTextFrame(GetDataBase(), table);
  }
  IHierarchy* QueryParent() const override { return Query(GetParentUID()); }
  IHierarchy* QueryRoot() const override { return Query(GetSpreadUID()); }
  UID GetSpreadUID() const override {
    const UIDRef self = GetUIDRef();
    return self.IsNull() ? kInvalidUID : layout::SpreadOf(self.GetDataBase(), self.GetUID());
  }
  void AddChild(IHierarchy*, int32) override {}
  void Remove() override {}
  void SetParentUID(UID) override {}
  void SetChildren(const std::vector<UID>&) override {}

private:
  IHierarchy* Query(UID uid) const {
    IDataBase* db = GetDataBase();
    return db && uid != kInvalidUID ? static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)) : nullptr;
  }
};

class TableCellLink final : public CPMUnknown<ITableCellLink> {
public:
  explicit TableCellLink(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDRef GetTableFrameRef() const override {
    InterfacePtr<ITableModel> table(GetTableModelRef(), IID_ITABLEMODEL);
    return table && GetDataBase()->IsValidUID(table->GetTableFrameUID()) ? UIDRef(GetDataBase(), table->GetTableFrameUID())
                                                                         : UIDRef();
  }
  UIDRef GetTableModelRef() const override {
    IDataBase* db = GetDataBase();
    return db && table_ != kInvalidUID && db->IsValidUID(table_) ? UIDRef(db, table_) : UIDRef();
  }
  GridAddress GetCellAddress() const override { return cell_; }
  void SetCell(UID tableModel, const GridAddress& cell) override {
    PreDirty();
    table_ = tableModel;
    cell_ = cell;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 table = table_;
    stream->XferUInt32(table);
    stream->XferInt32(cell_.row);
    stream->XferInt32(cell_.col);
    table_ = table;
  }

private:
  UID table_ = kInvalidUID;
  GridAddress cell_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableGeometry, kTableGeometryImpl);
HS_REGISTER_IMPLEMENTATION(TableFrameHierarchy, kTableFrameHierarchyImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableCellLink, kTableCellLinkImpl);

}  // namespace hs
