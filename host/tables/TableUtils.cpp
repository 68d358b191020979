// The table utilities (0xB624): inserting a table into a story, and whether an item is the
// content of a graphic cell.

#include "host/database/DataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

class TableUtils final : public CPMUnknown<ITableUtils> {
public:
  explicit TableUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Checks everything first, then makes the two objects, anchors the frame in the story, builds
  // the cells and finally links frame, model and story. Returns the table model's UID, not the
  // frame's.
  UID InsertTable(ITextModel* model, int32 position, int32 rows, int32 cols, int32 headerRows, int32 footerRows,
                  PMReal rowHeight, PMReal colWidth, ClassID cellKind, int32) override {
    IDataBase* db = hs::GetDataBase(model);
    // The form !(x > 0) also refuses NaN. The limit of 10000 keeps the largest grid ID at
    // 100,000,000, well within int32.
    if (!model || !db || rows <= 0 || cols <= 0 || rows > 10000 || cols > 10000 || headerRows < 0 || footerRows < 0 ||
        headerRows + footerRows > rows || !(rowHeight > 0) || !(colWidth > 0) || !model->GetData().IsEditable(position, 0)) {
      layout::Refuse("insert table: bad size or position");
      return kInvalidUID;
    }
    const UID frame = layout::NewObject(db, kTableFrameBoss);
    const UID table = layout::NewObject(db, kTableModelBoss);
    if (frame == kInvalidUID || table == kInvalidUID) {
      layout::Refuse("insert table: cannot make the table");
      return kInvalidUID;
    }
    text::StoryData& story = model->EditData();
    // The anchor character must be in the text before SetOwned can tie the frame to its position.
    story.Insert(position, std::u16string(1, kTextChar_TableAnchor));
    story.SetOwned(position, kTableFrameBoss, frame);
    std::vector<ITableModel::Cell> cells;
    for (int32 row = 0; row < rows; ++row) {
      for (int32 col = 0; col < cols; ++col) {
        // Counts row by row from 1: with 3 columns, row 1, column 2 gets 1 * 3 + 2 + 1 = 6.
        const int32 gridID = row * cols + col + 1;
        cells.push_back({GridArea{row, col, row + 1, col + 1}, gridID, cellKind, kInvalidUID});
        // Each cell that is not graphic starts with an empty thread, under the same frame and grid
        // ID that GetCellThread looks up.
        if (cellKind != kGraphicCellContentBoss) story.AddThread(frame, kTableFrameBoss, gridID, u"");
      }
    }
    InterfacePtr<ITableFrame>(UIDRef(db, frame), IID_ITABLEFRAME)->SetModel(table);
    InterfacePtr<ITableModel>(UIDRef(db, table), IID_ITABLEMODEL)
        ->Setup(rows, cols, headerRows, footerRows, frame, hs::GetUID(model), cells);
    InterfacePtr<ITableGeometry>(UIDRef(db, table), IID_ITABLEGEOMETRY)->SetSizes(rowHeight, colWidth);
    return table;
  }

  // Goes through all table models of the database and compares the item with the frame in each
  // cell record, so the cost grows with the document.
  bool16 IsTableCellContent(const UIDRef& item) const override {
    auto* db = static_cast<DataBase*>(item.GetDataBase());
    // Cells without a frame hold kInvalidUID, so an invalid item would match them if it were let
    // through.
    if (!db || item.GetUID() == kInvalidUID) return kFalse;
    for (UID uid : db->GetUIDs()) {
      if (db->GetClass(uid) != kTableModelBoss) continue;
      InterfacePtr<ITableModel> table(UIDRef(db, uid), IID_ITABLEMODEL);
      // The conditional yields a copy of the records, which lives until the loop ends.
      for (const ITableModel::Cell& cell : table ? table->GetCellRecords() : std::vector<ITableModel::Cell>()) {
        if (cell.frame == item.GetUID()) return kTrue;
      }
    }
    return kFalse;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TableUtils, kTableUtilsImpl);

}  // namespace hs
