// Table and cell attributes: applied per scope through the table commands, read back through the
// table's attribute interface; merged cells answer their anchor's; a missing interface answers
// nothing.

#include "host/journal/Faults.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableCommands.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

constexpr uint32 kInsetTop = 0xB62B;       // a cell's real
constexpr uint32 kRowHeight = 0xB60C;      // a row's real
constexpr uint32 kColumnWidth = 0xB60D;    // a column's real
// a table's real, which its cells answer too
constexpr uint32 kTableLeftWeight = 0xB653;

// Wraps one real in a list, because the table commands take lists. The tests keep each result in a
// named constant so they can pass its address.
AttributeBossList RealList(uint32 attributeClass, PMReal value) {
  AttributeBossList list;
  list.ApplyAttribute(StyleBuilder::Attribute<ITableAttrRealNumber>(attributeClass, value));
  return list;
}

class TableAttributesTest : public ::testing::Test {
protected:
  // The story has one character on either side of position 1, where a table of 3 rows and 3
  // columns goes in. The members are declared so that host and document exist before the text
  // builder uses them.
  TableAttributesTest() : text_(doc_) {
    story_ = text_.AddStory("ab");
    table_ = text_.AddTable(story_, 1, 3, 3);
  }

  UIDRef Table() const { return UIDRef(doc_.GetDataBase(), table_); }
  // The real value a query answers; -1 when it answers null.
  template <class Query>
  PMReal Real(Query query) {
    // A missing interface gives -1 just like a null attribute. An attribute that is merely unset
    // gives its default instead, for instance 0.0, so the two cases stay apart.
    InterfacePtr<ITableAttrAccessor> access(Table(), IID_ITABLEATTRACCESSOR);
    if (!access) return -1;
    InterfacePtr<ITableAttrRealNumber> value(static_cast<ITableAttrRealNumber*>(query(*access)));
    return value ? value->Get() : -1;
  }
  PMReal Cell(int32 row, int32 col, uint32 attributeClass) {
    return Real([&](ITableAttrAccessor& a) { return a.QueryCellAttribute({row, col}, ClassID(attributeClass), IID_ITABLEATTRREALNUMBER); });
  }

  TestHost host_;
  DocBuilder doc_;
  TextBuilder text_;
  UID story_ = kInvalidUID;
  UID table_ = kInvalidUID;
};

TEST_F(TableAttributesTest, ScopesAnswerWhatWasAppliedAndMergedCellsTheirAnchors) {
  InterfacePtr<ITableCommands> commands(Table(), IID_ITABLECOMMANDS);
  ASSERT_TRUE(commands);
  // An area is top, left, bottom, right, with the last two just outside it. This one makes (1, 1)
  // the anchor of four addresses.
  ASSERT_TRUE(commands->MergeCells({1, 1, 3, 3}));  // rows 1-2, columns 1-2
  const AttributeBossList inset = RealList(kInsetTop, 4.5);
  // By the same rule this area is the single cell (0, 0), which leaves (0, 1) unset for the check
  // of the default.
  EXPECT_TRUE(commands->ApplyCellOverrides(&inset, {0, 0, 1, 1}));
  const AttributeBossList merged = RealList(kInsetTop, 9.0);
  EXPECT_TRUE(commands->ApplyCellOverrides(&merged, {2, 2, 3, 3})) << "a covered address reaches its anchor";
  const AttributeBossList row = RealList(kRowHeight, 20.0);
  // Rows and columns take a start and a count, so this sets rows 1 and 2 and leaves row 0 at its
  // default.
  EXPECT_TRUE(commands->ApplyRowOverrides(&row, 1, 2));
  const AttributeBossList column = RealList(kColumnWidth, 50.0);
  EXPECT_TRUE(commands->ApplyColumnOverrides(&column, 0, 1));
  const AttributeBossList table = RealList(kTableLeftWeight, 1.5);
  EXPECT_TRUE(commands->ApplyTableOverrides(&table));

  struct Row {
    const char* what;
    int32 row, col;
    uint32 attributeClass;
    PMReal expected;
  };
  // A cell also answers for attributes set on its row, its column or the whole table. Inside the
  // grid an unset value is 0.0, and only an address outside gives -1.
  const Row rows[] = {
      {"the cell's own", 0, 0, kInsetTop, 4.5},
      {"unset: the default", 0, 1, kInsetTop, 0.0},
      {"the anchor of a merged cell", 1, 1, kInsetTop, 9.0},
      {"another address of it", 2, 2, kInsetTop, 9.0},
      {"from its row", 1, 0, kRowHeight, 20.0},
      {"a merged cell takes its anchor's row", 2, 2, kRowHeight, 20.0},
      {"from its column", 2, 0, kColumnWidth, 50.0},
      {"from the table", 2, 1, kTableLeftWeight, 1.5},
      {"outside the grid", 3, 0, kInsetTop, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(Cell(r.row, r.col, r.attributeClass), r.expected) << r.what;

  EXPECT_EQ(Real([](ITableAttrAccessor& a) { return a.QueryRowAttribute(2, ClassID(kRowHeight), IID_ITABLEATTRREALNUMBER); }), 20.0);
  EXPECT_EQ(Real([](ITableAttrAccessor& a) { return a.QueryRowAttribute(0, ClassID(kRowHeight), IID_ITABLEATTRREALNUMBER); }), 0.0);
  EXPECT_EQ(Real([](ITableAttrAccessor& a) { return a.QueryColumnAttribute(0, ClassID(kColumnWidth), IID_ITABLEATTRREALNUMBER); }), 50.0);
  EXPECT_EQ(Real([](ITableAttrAccessor& a) { return a.QueryTableAttribute(ClassID(kTableLeftWeight), IID_ITABLEATTRREALNUMBER); }), 1.5);
  EXPECT_EQ(Real([](ITableAttrAccessor& a) { return a.QueryTableAttribute(ClassID(0x7F7F7F7F), IID_ITABLEATTRREALNUMBER); }), -1)
      << "a class nobody knows is absent";

  // Two rows from row 2 on would be rows 2 and 3, but the last row is 2. The call is refused
  // although its first row exists.
  EXPECT_FALSE(commands->ApplyRowOverrides(&row, 2, 2)) << "rows past the end";
  EXPECT_FALSE(commands->ApplyColumnOverrides(nullptr, 0, 1));
  // The bottom edge 4 lies beyond the three rows. An edge of 3 would still be allowed, as the
  // merge above shows.
  EXPECT_FALSE(commands->ApplyCellOverrides(&inset, {0, 0, 4, 1}));
}

TEST_F(TableAttributesTest, AHiddenInterfaceAnswersNothing) {
  InterfacePtr<ITableCommands> commands(Table(), IID_ITABLECOMMANDS);
  const AttributeBossList inset = RealList(kInsetTop, 4.5);
  // A value is set first so that the -1 below can only come from the hidden interface. With the
  // interface present the cell would answer 4.5.
  ASSERT_TRUE(commands->ApplyCellOverrides(&inset, {0, 0, 1, 1}));
  host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLEATTRACCESSOR);
  EXPECT_FALSE(InterfacePtr<ITableAttrAccessor>(Table(), IID_ITABLEATTRACCESSOR));
  EXPECT_EQ(Cell(0, 0, kInsetTop), -1);
  // Each interface is hidden separately: the commands still had to be reachable for the setup and
  // are hidden only now.
  host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLECOMMANDS);
  EXPECT_FALSE(InterfacePtr<ITableCommands>(Table(), IID_ITABLECOMMANDS));
}

}  // namespace
