// Where things are: pages under points, the owners of items, page sides, stacking positions and
// page strings, on a document with facing spreads, a master spread, nested groups, a pasteboard
// item and a guide.

#include "LayoutTestPlugIn.h"

#include "host/database/IDataBase.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/IPageList.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <gtest/gtest.h>

#include <functional>

namespace layouttest {
namespace {

// The 1-based place of uid in a pre-order walk of the tree under root (root = 1); 0 when absent.
int32 StackingPosition(IDataBase* db, UID root, UID uid) {
  // The counter is shared by all levels of the walk, so every node visited before the target
  // counts, including whole subtrees to its left.
  int32 counter = 0;
  // A std::function is needed because the lambda calls itself by name.
  std::function<int32(UID)> walk = [&](UID at) -> int32 {
    ++counter;
    if (at == uid) return counter;
    InterfacePtr<IHierarchy> hierarchy(UIDRef(db, at), IID_IHIERARCHY);
    // An object without a hierarchy interface gives a null pointer and is treated as a leaf.
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
      // Zero means not found in this subtree. Places start at 1, so the first non-zero result ends
      // the walk.
      if (int32 found = walk(hierarchy->GetChildUID(i))) return found;
    }
    return 0;
  };
  return walk(root);
}

// Each test gets a new document, so edits in one cannot shift the places another expects. The host
// fixture comes first because the document needs it.
class LayoutPlaces : public ::testing::Test {
protected:
  LayoutFixture fixture_;
  LayoutDocument doc_;
};

TEST_F(LayoutPlaces, PagesUnderPasteboardPoints) {
  // Spread 1 spans y 0..792 on the pasteboard, spread 2 y 864..1656; the gap is split between them.
  struct Row {
    PMPoint point;
    // The table names spreads by pointer to member, so the UID is read from the test's own
    // document when a row is checked.
    UID LayoutDocument::*spread;
    int32 pageIndex;
  };
  // An index of -1 means the point is on the spread but on no page. The gap of 792..864 is halved
  // at 828, so y 820 goes to spread 1 and 830 to spread 2. Pages are 612 wide: x 700 is on the
  // second page, and 1300 lies beyond both, which end at 1224. The bottom edge, 1656, still
  // belongs to the spread.
  const Row rows[] = {
      {{100, 100}, &LayoutDocument::spread1, 0},  {{100, 964}, &LayoutDocument::spread2, 0},
      {{700, 964}, &LayoutDocument::spread2, 1},  {{-100, 964}, &LayoutDocument::spread2, -1},
      {{100, 820}, &LayoutDocument::spread1, -1}, {{100, 830}, &LayoutDocument::spread2, -1},
      {{1300, 1656}, &LayoutDocument::spread2, -1},
  };
  InterfacePtr<ISpreadList> spreads(doc_.builder.GetDocument(), IID_ISPREADLIST);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.point.x) + ", " + std::to_string(row.point.y));
    const UID spread = spreads->GetSpreadAt(row.point);
    // This has to stop the test on failure, as the next line opens the spread through this UID.
    ASSERT_EQ(spread, doc_.*row.spread);
    InterfacePtr<ISpread> iSpread(UIDRef(doc_.db, spread), IID_ISPREAD);
    EXPECT_EQ(iSpread->GetPageIndexAt(row.point), row.pageIndex);
  }
  // Splitting the gap does not stretch the last spread downwards without end: far below it there
  // is no spread.
  EXPECT_EQ(spreads->GetSpreadAt({100, 5000}), kInvalidUID);
  EXPECT_EQ(spreads->GetSpreadIndex(doc_.spread2), 1);
  // Master spreads are kept out of the ordinary list and are reached through the same interface
  // under another ID.
  EXPECT_EQ(spreads->GetSpreadIndex(doc_.master), -1);
  InterfacePtr<ISpreadList> masters(doc_.builder.GetDocument(), IID_IMASTERSPREADLIST);
  EXPECT_EQ(masters->GetSpreadCount(), 1);
  EXPECT_EQ(masters->GetNthSpreadUID(0), doc_.master);
}

TEST_F(LayoutPlaces, OwnersSidesAndStackingPositions) {
  struct Row {
    const char* name;
    UID LayoutDocument::*item;
    UID LayoutDocument::*owner;
    UID LayoutDocument::*page;  // null: no page
    UID LayoutDocument::*spread;
    int32 stacking;
  };
  // Spread 2: spread 1, its "Layer 1" part 2, outer 3, b 4, inner 5, c 6, d 7, pasteboard 8, the
  // guide part 9. Spread 1: spread 1, normal part 2, a 3, guide part 4, guide 5.
  const Row rows[] = {
      {"a", &LayoutDocument::a, &LayoutDocument::page1, &LayoutDocument::page1, &LayoutDocument::spread1, 3},
      {"guide", &LayoutDocument::guide, &LayoutDocument::page1, &LayoutDocument::page1, &LayoutDocument::spread1, 5},
      {"outer", &LayoutDocument::outer, &LayoutDocument::page2, &LayoutDocument::page2, &LayoutDocument::spread2, 3},
      {"b", &LayoutDocument::b, &LayoutDocument::page2, &LayoutDocument::page2, &LayoutDocument::spread2, 4},
      {"inner", &LayoutDocument::inner, &LayoutDocument::page3, &LayoutDocument::page3, &LayoutDocument::spread2, 5},
      {"c", &LayoutDocument::c, &LayoutDocument::page3, &LayoutDocument::page3, &LayoutDocument::spread2, 6},
      {"d", &LayoutDocument::d, &LayoutDocument::page3, &LayoutDocument::page3, &LayoutDocument::spread2, 7},
      {"pasteboard", &LayoutDocument::pasteboard, &LayoutDocument::spread2, nullptr, &LayoutDocument::spread2, 8},
      {"on master", &LayoutDocument::onMaster, &LayoutDocument::masterPage1, nullptr, &LayoutDocument::master, 3},
      {"page 3", &LayoutDocument::page3, &LayoutDocument::page3, &LayoutDocument::page3, &LayoutDocument::spread2, 0},
  };
  InterfacePtr<ILayoutUtils> utils(UtilsBoss::QueryUtils<ILayoutUtils>());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const UIDRef item(doc_.db, doc_.*row.item);
    // The owner is the page an item belongs to, or the spread when it lies beside the pages. The
    // outer group covers x 50..1000 and reaches onto page 3 but belongs to page 2; inner starts at
    // 700 and belongs to page 3.
    EXPECT_EQ(utils->GetOwnerUID(item), doc_.*row.owner);
    // This differs from the owner in two rows: the pasteboard item has a spread as owner and no
    // page, and the item on the master has a master page as owner, which is not reported here.
    EXPECT_EQ(utils->GetPageUID(item), row.page ? doc_.*row.page : kInvalidUID);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    EXPECT_EQ(hierarchy->GetSpreadUID(), doc_.*row.spread);
    // Page 3 expects 0 because pages are not in the tree of items that hangs below the spread.
    EXPECT_EQ(StackingPosition(doc_.db, doc_.*row.spread, item.GetUID()), row.stacking);
  }

  struct Side {
    UID LayoutDocument::*page;
    ILayoutUtils::PagePosition position;
  };
  // In a facing document page 1 stands alone on the right; after it, each spread starts with a
  // left page. The master spread has both sides.
  const Side sides[] = {{&LayoutDocument::page1, ILayoutUtils::kRightPage},
                        {&LayoutDocument::page2, ILayoutUtils::kLeftPage},
                        {&LayoutDocument::page3, ILayoutUtils::kRightPage},
                        {&LayoutDocument::masterPage1, ILayoutUtils::kLeftPage},
                        {&LayoutDocument::masterPage2, ILayoutUtils::kRightPage}};
  for (const Side& side : sides) EXPECT_EQ(utils->GetPagePosition(UIDRef(doc_.db, doc_.*side.page)), side.position);
  EXPECT_TRUE(utils->IsMasterPage(UIDRef(doc_.db, doc_.masterPage2)));
  EXPECT_FALSE(utils->IsMasterPage(UIDRef(doc_.db, doc_.page2)));
  EXPECT_TRUE(utils->IsSpread(UIDRef(doc_.db, doc_.master)));
  EXPECT_FALSE(utils->IsSpread(UIDRef(doc_.db, doc_.page1)));

  // Without facing pages there are no sides. The same utility object works on this second
  // document, because the UIDRef carries the database.
  DocBuilder single(DocumentSetup{612, 792, false, 2});
  for (UID page : single.GetPages())
    EXPECT_EQ(utils->GetPagePosition(UIDRef(single.GetDataBase(), page)), ILayoutUtils::kSinglePage);
}

TEST_F(LayoutPlaces, ItemsOnAPageAreTheTopLevelItemsOverItInZOrder) {
  LayoutDocument& d = doc_;
  // The frame covers x 500..700 and so crosses the page boundary at 612.
  const UID over = d.builder.AddFrame(d.spread2, {500, 500, 700, 600});  // across pages 2 and 3
  InterfacePtr<ISpread> spread(UIDRef(d.db, d.spread2), IID_ISPREAD);
  const auto itemsOn = [&](int32 page) {
    UIDList items(d.db);
    spread->GetItemsOnPage(page, &items, kFalse, kFalse, kTrue);
    return items.GetUIDs();
  };
  // Only outer is listed, not its members, and the new frame follows it because it was added
  // later. The pasteboard item touches neither page.
  EXPECT_EQ(itemsOn(0), (std::vector<UID>{d.outer, over}));
  EXPECT_EQ(itemsOn(1), (std::vector<UID>{d.outer, over})) << "the group spans both pages";
  // The spread has two pages, so index 2 is out of range and leaves the list empty.
  EXPECT_TRUE(itemsOn(2).empty());
  InterfacePtr<ISpread> first(UIDRef(d.db, d.spread1), IID_ISPREAD);
  UIDList onFirst(d.db);
  first->GetItemsOnPage(0, &onFirst, kFalse, kFalse, kTrue);
  // The guide comes after a because the guide part follows the normal part in the stacking order.
  EXPECT_EQ(onFirst.GetUIDs(), (std::vector<UID>{d.a, d.guide}));
  EXPECT_EQ(spread->GetSpreadLayerUID(d.builder.GetLayers().front(), kTrue), d.builder.GetSpreadLayer(d.spread2, kInvalidUID, true));
}

TEST_F(LayoutPlaces, KindTestsFollowTheItemsPlaces) {
  InterfacePtr<IPageItemTypeUtils> kinds(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  LayoutDocument& d = doc_;
  // This item becomes a child of a, and the later checks that a is a container and this item is
  // nested depend on it.
  const UID image = d.builder.AddItem(kFrameItemBoss, d.a, {100, 100, 150, 150});  // placed content stands in
  const UID text = d.builder.AddItem(kTextPathItemBoss, d.builder.GetSpreadLayer(d.spread1), {0, 0, 10, 10});
  const UID guide = d.builder.AddItem(kGuideItemBoss, d.builder.GetSpreadLayer(d.spread1, kInvalidUID, true), {0, 0, 0, 792});
  const auto ref = [&](UID uid) { return UIDRef(d.db, uid); };
  EXPECT_TRUE(kinds->IsGroup(ref(d.inner)));
  EXPECT_FALSE(kinds->IsGroup(ref(d.c)));
  EXPECT_TRUE(kinds->IsContainer(ref(d.outer)));
  EXPECT_TRUE(kinds->IsContainer(ref(d.a))) << "a frame with content";
  // Item b is of the same kind as a but has no child, so it does not count as a container.
  EXPECT_FALSE(kinds->IsContainer(ref(d.b)));
  EXPECT_TRUE(kinds->IsGroupMemberOrInline(ref(d.c)));
  EXPECT_FALSE(kinds->IsGroupMemberOrInline(ref(d.outer)));
  // This item and a have the same class; only the parent differs, so the answer must come from the
  // item's place in the tree.
  EXPECT_TRUE(kinds->IsNestedKind(ref(image)));
  EXPECT_FALSE(kinds->IsNestedKind(ref(d.a)));
  EXPECT_TRUE(kinds->IsTextCarrierKind(ref(text)));
  EXPECT_TRUE(kinds->IsExcludedKind(ref(guide)));
  EXPECT_FALSE(kinds->IsExcludedKind(ref(d.a)));
  EXPECT_FALSE(kinds->IsTextFrame(ref(d.a)));
  // An empty reference gets a plain no instead of a failure.
  EXPECT_FALSE(kinds->IsGroup(UIDRef()));

  // A class no stand-in item has (0x401) can still be made, as a raw object.
  const UID spline = d.builder.AddObject(kSplineItemBoss);
  ASSERT_NE(spline, kInvalidUID);
  EXPECT_EQ(d.db->GetClass(spline), kSplineItemBoss);
  // The raw object has no hierarchy interface, and the kind test after it must cope with that.
  EXPECT_FALSE(InterfacePtr<IHierarchy>(ref(spline), IID_IHIERARCHY));
  EXPECT_FALSE(kinds->IsExcludedKind(ref(spline)));
}

TEST(LayoutPageStrings, SectionsNumberAndPrefixPages) {
  LayoutFixture fixture;
  struct Row {
    const char* name;
    std::vector<ISectionList::Section> sections;  // start pages as page indexes + 1
    std::vector<std::string> plain;
    std::vector<std::string> prefixed;
  };
  using S = ISectionList;
  // Pages before the first section are numbered from 1 without a prefix, as page 1 of the last row
  // shows. That row's section starts on page 2 with 14, giving XIV, XV, XVI. In the second row the
  // numbering jumps from ii to 5, since a section's start number takes the place of the running
  // count.
  const Row rows[] = {
      {"no sections", {}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}},
      {"roman then arabic",
       {{1, 1, S::kRomanLower, PMString("Intro-")}, {3, 5, S::kArabic, PMString("B-")}},
       {"i", "ii", "5", "6"},
       {"Intro-i", "Intro-ii", "B-5", "B-6"}},
      {"upper roman from 14", {{2, 14, S::kRomanUpper, PMString("A")}}, {"1", "XIV", "XV", "XVI"}, {"1", "AXIV", "AXV", "AXVI"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DocBuilder builder(DocumentSetup{612, 792, true, 4});
    const std::vector<UID> pages = builder.GetPages();
    // Start pages count from 1 and the vector from 0, hence the subtraction inside the loop. A row
    // without sections skips it.
    for (const ISectionList::Section& section : row.sections)
      builder.SetSection(pages[section.startPage - 1], section.startNumber, section.style, section.prefix.GetUTF8String());
    InterfacePtr<IPageList> list(builder.GetDocument(), IID_IPAGELIST);
    ASSERT_EQ(list->GetPageCount(), 4);
    for (int32 i = 0; i < 4; ++i) {
      EXPECT_EQ(list->GetNthPageUID(i), pages[static_cast<std::size_t>(i)]);
      PMString text;
      list->GetPageString(pages[static_cast<std::size_t>(i)], &text, kFalse, kTrue, 0, kTrue);
      EXPECT_EQ(text.GetUTF8String(), row.plain[static_cast<std::size_t>(i)]);
      // The same string is passed again without clearing: GetPageString replaces its content and
      // does not append.
      list->GetPageString(pages[static_cast<std::size_t>(i)], &text, kTrue, kFalse, 0, kTrue);
      EXPECT_EQ(text.GetUTF8String(), row.prefixed[static_cast<std::size_t>(i)]);
    }
    // The string starts out filled, so an empty result proves that the call cleared it.
    PMString none("x");
    list->GetPageString(builder.GetMasterSpreads().front(), &none, kTrue, kFalse, 0, kTrue);
    EXPECT_TRUE(none.IsEmpty()) << "a master spread is not in the page list";
  }
}

}  // namespace
}  // namespace layouttest
