// The attributes of a table by scope (table, row, column, cell), kept on the table model by the
// store; read through 0xB612 and changed through the table commands (0xB63B).
//
// Stored form of the store: uint32 table style; the table's list; then per scope (rows, columns, cells) a
// uint32 count and per entry its key (row, column, or row and column of the anchor) and its list
// (AttributeBossList's stored form).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/tables/detail/TableAttrStore.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace hs {

namespace {

// Bounds the entries read per scope, so that a damaged count cannot keep the read loop running.
constexpr uint32 kMaxStoredScopes = 1000000;

// Makes a new default attribute on each call. The reference from QueryInterface goes to the
// caller, while made drops its own on return. Null when no default can be made for the class.
IPMUnknown* ByDefault(ClassID attributeClass, PMIID iid) {
  InterfacePtr<IPMUnknown> made = NewDefaultAttribute(attributeClass);
  return made ? made->QueryInterface(iid) : nullptr;
}

// The first list that sets the class answers; else the catalogue default.
IPMUnknown* FirstSet(std::initializer_list<const AttributeBossList*> lists, ClassID attributeClass, PMIID iid) {
  // The order of the lists is the precedence. A null entry stands for a scope where nothing was
  // set and is passed over.
  for (const AttributeBossList* list : lists)
    if (IPMUnknown* found = list ? list->QueryByClassID(attributeClass, iid) : nullptr) return found;
  return ByDefault(attributeClass, iid);
}

// Holds no data of its own: each query fetches the store, and where needed the table model, from
// the same boss. The model checks addresses and finds anchors, and the store supplies the lists.
class TableAttrAccessor final : public CPMUnknown<ITableAttrAccessor> {
public:
  explicit TableAttrAccessor(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Resolves the address to its anchor first, because the store keys cells by anchor. For a cell
  // merged over rows 1 to 2 and columns 0 to 1, address (2, 1) becomes (1, 0), so the search runs
  // through cell (1, 0), row 1, column 0 and then the table. An invalid address gives null, not
  // the default.
  IPMUnknown* QueryCellAttribute(const GridAddress& cell, ClassID attributeClass, PMIID iid, const AttributeBossList*,
                                 int32) const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!table || !store || !table->IsValidGridAddress(cell)) return nullptr;
    const GridAddress anchor = table->GetCellArea(cell).TopLeft();
    return FirstSet({store->GetCell(anchor), store->GetRow(anchor.row), store->GetColumn(anchor.col), &store->GetTable()},
                    attributeClass, iid);
  }
  IPMUnknown* QueryTableAttribute(ClassID attributeClass, PMIID iid) const override {
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    return store ? FirstSet({&store->GetTable()}, attributeClass, iid) : nullptr;
  }
  // Looks at the row's own list and then the default, without falling back to the table's list. In
  // a table of 4 rows, row 3 with nothing set gives the default, while row 4 gives null.
  IPMUnknown* QueryRowAttribute(int32 row, ClassID attributeClass, PMIID iid) const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!table || !store || row < 0 || row >= table->GetTotalRows()) return nullptr;
    return FirstSet({store->GetRow(row)}, attributeClass, iid);
  }
  // Works as for rows: an attribute set on the whole table does not show up here.
  IPMUnknown* QueryColumnAttribute(int32 col, ClassID attributeClass, PMIID iid) const override {
    InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (!table || !store || col < 0 || col >= table->GetTotalCols()) return nullptr;
    return FirstSet({store->GetColumn(col)}, attributeClass, iid);
  }
  UID GetTableStyleUID() const override {
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    return store ? store->GetTableStyle() : kInvalidUID;
  }
  void SetTableStyleUID(UID style) override {
    InterfacePtr<tables::ITableAttrStore> store(this, IID_ITABLEATTRSTORE);
    if (store) store->SetTableStyle(style);
  }
};

// Keeps a list only for the rows, columns and cells that something was applied to. Keys are not
// checked against the grid, so callers must pass valid ones, and the anchor for a merged cell.
class TableAttrStore final : public CPMUnknown<tables::ITableAttrStore> {
public:
  explicit TableAttrStore(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The pointer belongs to the store. Adding other keys to the map leaves it valid, but reading
  // the store from a stream clears the map and ends its life.
  const AttributeBossList* GetCell(const GridAddress& anchor) const override { return Find(cells_, std::pair(anchor.row, anchor.col)); }
  const AttributeBossList* GetRow(int32 row) const override { return Find(rows_, row); }
  const AttributeBossList* GetColumn(int32 col) const override { return Find(columns_, col); }
  const AttributeBossList& GetTable() const override { return table_; }
  UID GetTableStyle() const override { return tableStyle_; }

  void ApplyToCell(const GridAddress& anchor, const AttributeBossList& list) override {
    PreDirty();
    // The index operator creates an empty list the first time a key is used, so the first and
    // later changes take the same path.
    cells_[{anchor.row, anchor.col}].ApplyAttributes(&list);
  }
  void ApplyToTable(const AttributeBossList& list) override {
    PreDirty();
    table_.ApplyAttributes(&list);
  }
  void ApplyToRow(int32 row, const AttributeBossList& list) override {
    PreDirty();
    rows_[row].ApplyAttributes(&list);
  }
  void ApplyToColumn(int32 col, const AttributeBossList& list) override {
    PreDirty();
    columns_[col].ApplyAttributes(&list);
  }
  void SetTableStyle(UID style) override {
    PreDirty();
    tableStyle_ = style;
  }

  // Both directions must keep the same order: style, table, rows, columns, cells. The style is
  // transferred by one call for reading and writing, and the branches differ only after it.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(tableStyle_);
    if (stream->IsWriting()) {
      table_.Write(stream);
      WriteScope(stream, rows_, [stream](int32 key) { stream->XferInt32(key); });
      WriteScope(stream, columns_, [stream](int32 key) { stream->XferInt32(key); });
      WriteScope(stream, cells_, [stream](std::pair<int32, int32> key) {
        stream->XferInt32(key.first);
        stream->XferInt32(key.second);
      });
      return;
    }
    table_.Read(stream);
    ReadScope(stream, rows_, [stream] {
      int32 key = 0;
      stream->XferInt32(key);
      return key;
    });
    ReadScope(stream, columns_, [stream] {
      int32 key = 0;
      stream->XferInt32(key);
      return key;
    });
    ReadScope(stream, cells_, [stream] {
      std::pair<int32, int32> key;
      stream->XferInt32(key.first);
      stream->XferInt32(key.second);
      return key;
    });
  }

private:
  // Uses find so that a lookup never adds an empty entry; null tells the caller that nothing was
  // set for the key.
  template <class Key>
  static const AttributeBossList* Find(const std::map<Key, AttributeBossList>& scope, const Key& key) {
    auto found = scope.find(key);
    return found == scope.end() ? nullptr : &found->second;
  }

  // Writes the count and then each key ahead of its list, in the map's ascending key order.
  template <class Key, class WriteKey>
  static void WriteScope(IPMStream* stream, std::map<Key, AttributeBossList>& scope, WriteKey writeKey) {
    uint32 count = static_cast<uint32>(scope.size());
    stream->XferUInt32(count);
    for (auto& [key, list] : scope) {
      writeKey(key);
      list.Write(stream);
    }
  }

  // Replaces the scope's former content. Reading ends at the stored count, at the cap, or when the
  // stream or a list fails, and entries read up to then are kept.
  template <class Key, class ReadKey>
  static void ReadScope(IPMStream* stream, std::map<Key, AttributeBossList>& scope, ReadKey readKey) {
    scope.clear();
    uint32 count = 0;
    stream->XferUInt32(count);
    for (uint32 i = 0; i < count && i < kMaxStoredScopes && stream->GetStreamState() == kStreamStateGood; ++i) {
      const Key key = readKey();
      AttributeBossList list;
      if (!list.Read(stream)) return;
      // A repeated key overwrites the earlier entry, so two entries for row 3 leave one list, the
      // later.
      scope[key] = std::move(list);
    }
  }

  UID tableStyle_ = kInvalidUID;
  AttributeBossList table_;
  std::map<int32, AttributeBossList> rows_;
  std::map<int32, AttributeBossList> columns_;
  // Keyed by row and then column, so cells are stored row by row.
  std::map<std::pair<int32, int32>, AttributeBossList> cells_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TableAttrAccessor, kTableAttrAccessorImpl);
// Only the store is registered as persistent, since the accessor has no state to save.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableAttrStore, kTableAttrStoreImpl);

}  // namespace hs
