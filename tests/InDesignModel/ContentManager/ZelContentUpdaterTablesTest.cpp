// Tables written by the content updater's walk: the table, cell and position stacks, merged
// cells, row and column dimensions, cell insets, and marks that need a table or a cell.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentUpdaterFixture.h"
#include "ContentUpdaterTestSupport.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "host/documents/IDocument.h"
#include "host/text/RangeData.h"
#include "host/objects/ObjectModel.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/ITextAttrValue.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zel_content_updater_tables_test
{

using content_updater_test_support::ParsedNode;

// Each test gets a new story holding "xy" and the final "\r", and writes marks into it through
// Walk. The result is then read back from the text model and the table interfaces, not from the
// updater, apart from its three stacks. The story and its model are shared by the helpers, so
// Primary, Tables and CellText describe this one story.
class ZelContentUpdaterTablesTest : public ContentUpdaterFixture
{
protected:
    void SetUp() override
    {
        // The base must be set up first, because Text() and the story made from it rest on what it
        // prepares.
        ContentUpdaterFixture::SetUp();
        story_ = Text().AddStory("xy");
        model_ = Text().Model(story_);
    }
    void TearDown() override
    {
        // The updater and the model pointer are let go before the base is torn down. Left alone,
        // model_ would keep its reference until the test object is destroyed, which comes after
        // the base TearDown.
        ResetUpdater();
        model_ = {};
        ContentUpdaterFixture::TearDown();
    }

    // Walks the node from index 2 (between "xy" and the final character); answers the node's count.
    hs::int32 Walk(const std::string& xml)
    {
        // The parsed node owns what Root() points to, so it has to stay in scope for the whole
        // write.
        const ParsedNode node(xml);
        EXPECT_NE(node.Root(), nullptr) << xml;
        // A function with a return value can't use ASSERT_NE, so a failed parse is recorded as a
        // failure and answered with -1, a count that no test expects.
        if (node.Root() == nullptr)
            return -1;
        // Index 2 is the "\r", so new text lands in front of it and the story still ends with its
        // final character.
        hs::int32 start = 2;
        hs::int32 count = 0;
        EXPECT_TRUE(Updater().WriteNodeContent(node.Root(), model_.get(), start, count, 0, nullptr)) << xml;
        // The start is handed over as a variable and has to come back as 2: the place where the
        // node begins doesn't move, however much text is written behind it.
        EXPECT_EQ(start, 2);
        return count;
    }

    std::u16string Primary() const { return model_->GetText(0, model_->GetPrimaryStoryThreadSpan()).GetUTF16(); }

    // The tables anchored in the text from the position, in text order.
    std::vector<hs::InterfacePtr<hs::ITableModel>> Tables(hs::int32 from = 0, hs::int32 to = -1) const
    {
        // QueryStrand returns a pointer that already carries a reference; the InterfacePtr takes
        // it over and releases it.
        const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
            model_->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
        std::vector<hs::InterfacePtr<hs::ITableModel>> tables;
        // A negative end means the whole text, cell threads included, so nested tables are found
        // too. Passing the primary span as the end leaves just the outer ones.
        const hs::int32 end = to < 0 ? model_->TotalLength() : to;
        for (hs::int32 at = from; at < end; ++at) {
            // 0x16 is the table anchor character. The strand is asked for an owned frame at these
            // positions alone.
            if (model_->GetUnit(at) != 0x16)
                continue;
            // An anchor leads to its table in two steps: the strand gives the UID of the frame
            // owned at that position, and the frame gives the reference of the table model.
            const hs::InterfacePtr<hs::ITableFrame> frame(
                hs::UIDRef(hs::GetDataBase(model_.get()), strand->GetOwnedUID(at, hs::kTableFrameBoss)),
                hs::IID_ITABLEFRAME);
            tables.emplace_back(frame->GetModelRef(), hs::IID_ITABLEMODEL);
        }
        return tables;
    }

    // The cell's text without its cell end.
    std::u16string CellText(hs::ITableModel* table, hs::int32 row, hs::int32 column) const
    {
        const hs::InterfacePtr<hs::ITableCellThreads> threads(table, hs::IID_ITABLECELLTHREADS);
        hs::int32 start = 0;
        hs::int32 length = 0;
        if (!threads->GetCellTextRange(table->GetGridID({row, column}), &start, &length))
            return u"<none>";
        // The range counts the cell end as well, hence the minus one: a cell with "c0" has length
        // 3, and an empty one has length 1 and gives "".
        return model_->GetText(start, length - 1).GetUTF16();
    }

    // A cell's, row's or column's attribute through the table's attribute store; empty when absent.
    template <class Value, class Query>
    static std::optional<typename Value::ValueType> Attribute(hs::ITableModel* table, Query query)
    {
        const hs::InterfacePtr<hs::ITableAttrAccessor> access(table, hs::IID_ITABLEATTRACCESSOR);
        // The query returns an untyped interface that already holds a reference. The cast is right
        // only because the id asked for is that of Value itself.
        const hs::InterfacePtr<Value> value(static_cast<Value*>(query(*access, Value::kDefaultIID)));
        // An absent attribute stays distinct from a stored 0, and the dimension test relies on
        // that.
        if (!value)
            return std::nullopt;
        return value->Get();
    }
    static std::optional<double> CellReal(hs::ITableModel* table, hs::int32 row, hs::int32 column, hs::uint32 kind)
    {
        return Attribute<hs::ITableAttrRealNumber>(table, [&](hs::ITableAttrAccessor& a, hs::PMIID iid) {
            return a.QueryCellAttribute({row, column}, hs::ClassID(kind), iid);
        });
    }
    static std::optional<double> RowReal(hs::ITableModel* table, hs::int32 row, hs::uint32 kind)
    {
        return Attribute<hs::ITableAttrRealNumber>(
            table, [&](hs::ITableAttrAccessor& a, hs::PMIID iid) { return a.QueryRowAttribute(row, hs::ClassID(kind), iid); });
    }
    static std::optional<double> ColumnReal(hs::ITableModel* table, hs::int32 column, hs::uint32 kind)
    {
        return Attribute<hs::ITableAttrRealNumber>(table, [&](hs::ITableAttrAccessor& a, hs::PMIID iid) {
            return a.QueryColumnAttribute(column, hs::ClassID(kind), iid);
        });
    }

    // Call it after a walk. Marks left open in the XML must have been cleared by then too, as the
    // TableLeftOpen case checks.
    void ExpectStacksEmpty()
    {
        EXPECT_TRUE(Updater().GetTableList().IsEmpty());
        EXPECT_TRUE(Updater().GetCellStack().empty());
        EXPECT_TRUE(Updater().GetPositionStack().empty());
    }

    hs::UID story_ = hs::kInvalidUID;
    hs::InterfacePtr<hs::ITextModel> model_;
};

TEST_F(ZelContentUpdaterTablesTest, ATableOpensAndClosesWithTheCursorAfterItsAnchor)
{
    // A cell mark gives row, column, row span and column span; the first one here carries a fifth
    // part as well. The second row's cell comes without a row mark, cell 1:0 has no mark at all,
    // and a bare TABLE mark closes the table just as an "off" does.
    const hs::int32 count = Walk("<T>a<?TABLE on:7:2:2:0:0:1_7?><?TABLEROW on:0?><?TABLECELL on:0:0:1:1:9?>c0"
                                 "<?TABLECELL off?><?TABLECELL on:0:1:1:1?>c1<?TABLECELL off?><?TABLEROW off?>"
                                 "<?TABLECELL on:1:1:1:1?>c3<?TABLECELL off?><?TABLE?>b</T>");
    EXPECT_EQ(Primary(), u"xya\u0016b\r");
    // "a" goes to index 2, the anchor to 3 and "b" to 4. The cell texts are not part of the count.
    EXPECT_EQ(count, 3) << "the text before and after the table and its anchor";
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    hs::ITableModel* table = tables[0].get();
    EXPECT_EQ(table->GetTotalRows(), 2);
    EXPECT_EQ(table->GetTotalCols(), 2);
    EXPECT_EQ(CellText(table, 0, 0), u"c0");
    EXPECT_EQ(CellText(table, 0, 1), u"c1");
    EXPECT_EQ(CellText(table, 1, 0), u"");
    EXPECT_EQ(CellText(table, 1, 1), u"c3");
    ExpectStacksEmpty();
}

TEST_F(ZelContentUpdaterTablesTest, ANestedTableReturnsTheCursorIntoItsCellThenAfterTheOuterTable)
{
    // The outer table has one row of two columns. Closing the inner table must put the cursor
    // behind the inner anchor, still in cell 0:0, so that "r" follows it there. Closing the outer
    // one puts "s" behind the outer anchor.
    Walk("<T><?TABLE on:1:1:2:0:0?><?TABLECELL on:0:0:1:1?>p<?TABLE on:2:1:1:0:0?>"
         "<?TABLECELL on:0:0:1:1?>q<?TABLECELL off?><?TABLE off:2?>r<?TABLECELL off?>"
         "<?TABLECELL on:0:1:1:1?>t<?TABLECELL off?><?TABLE off:1?>s</T>");
    EXPECT_EQ(Primary(), u"xy\u0016s\r");
    // Limiting the search to the primary thread singles out the outer table, since the inner
    // anchor lies in a cell thread.
    const auto outer = Tables(0, model_->GetPrimaryStoryThreadSpan());
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(CellText(outer[0].get(), 0, 0), u"p\u0016r");
    EXPECT_EQ(CellText(outer[0].get(), 0, 1), u"t");
    const auto all = Tables();
    ASSERT_EQ(all.size(), 2u);
    // The order in which the whole text yields the two tables is not relied on: the inner one is
    // whichever is not the outer.
    const hs::ITableModel* inner = all[0].get() == outer[0].get() ? all[1].get() : all[0].get();
    EXPECT_EQ(CellText(const_cast<hs::ITableModel*>(inner), 0, 0), u"q");
    ExpectStacksEmpty();
}

TEST_F(ZelContentUpdaterTablesTest, SpannedCellsAreMergedBeforeTheCursorMovesIntoThem)
{
    // The table has 3 rows and 2 columns. The first cell covers rows 0 and 1 of column 0, the
    // second covers both columns of row 2.
    Walk("<T><?TABLE on:1:3:2:0:0?><?TABLECELL on:0:0:2:1?>m<?TABLECELL off?>"
         "<?TABLECELL on:2:0:1:2?>w<?TABLECELL off?><?TABLE off?></T>");
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    hs::ITableModel* table = tables[0].get();
    // An area is top, left, bottom, right with the last two exclusive. It is asked for through a
    // covered cell, {1, 0}, which must answer with the whole merged area starting at {0, 0}.
    EXPECT_EQ(table->GetCellArea({1, 0}), (hs::GridArea{0, 0, 2, 1})) << "two rows of one column";
    EXPECT_EQ(table->GetCellArea({2, 1}), (hs::GridArea{2, 0, 3, 2}));
    // A cell beside the merges has to keep its own area of one by one.
    EXPECT_EQ(table->GetCellArea({0, 1}), (hs::GridArea{0, 1, 1, 2}));
    EXPECT_EQ(CellText(table, 0, 0), u"m");
    EXPECT_EQ(CellText(table, 2, 0), u"w");
}

TEST_F(ZelContentUpdaterTablesTest, DimensionsAndInsetsReachTheTableAttributeStore)
{
    // A column mark is column, width, minimum, maximum. The second mark for column 1 replaces 50
    // and 20 by 60 and 25, but its maximum of 0 leaves the 80. A row mark has one more part after
    // the row, which ends up in the integer attribute checked last, then height, minimum and
    // maximum. The first inset mark stands before any cell is open.
    Walk("<T><?TABLE on:1:2:2:0:0?>"
         "<?TCDIMENSIONS 1:50:20:80?><?TCDIMENSIONS 1:60:25:0?><?TCDIMENSIONS 0:x:1:1?>"
         "<?TRDIMENSIONS 0:1:30:10:40?><?TRDIMENSIONS 0:2:35:12:0?><?TRDIMENSIONS 1:1:5?>"
         "<?TEINSET 1:2:3:4?>"
         "<?TABLECELL on:1:0:1:1?><?TEINSET 1:2:3:4?><?TATTR cell:9?><?TABLECELL off?>"
         "<?TABLECELL on:1:1:1:1?><?TEINSET 5:x:6:7?><?TABLECELL off?><?TATTR table:1?><?TABLE off?></T>");
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    hs::ITableModel* table = tables[0].get();
    struct Row {
        const char* what;
        std::optional<double> actual;
        double expected;
    };
    // The attributes are read while this array is built, so it must come after the walk. An
    // expected 0 means an attribute that is present with the value 0.
    const Row rows[] = {
        {"column width, the last mark", ColumnReal(table, 1, 0xB60D), 60},
        {"column minimum", ColumnReal(table, 1, 0xB6DF), 25},
        {"a maximum of 0 leaves the earlier one", ColumnReal(table, 1, 0xB6E0), 80},
        {"a column mark with a part not a number applies nothing", ColumnReal(table, 0, 0xB6DF), 0},
        {"row height", RowReal(table, 0, 0xB60C), 35},
        {"row minimum", RowReal(table, 0, 0xB66E), 12},
        {"row maximum kept", RowReal(table, 0, 0xB66F), 40},
        {"a short row mark applies nothing", RowReal(table, 1, 0xB60C), 0},
        {"no inset without an open cell", CellReal(table, 0, 0, 0xB62B), 0},
        {"inset top", CellReal(table, 1, 0, 0xB62B), 1},
        {"inset left", CellReal(table, 1, 0, 0xB62C), 2},
        {"inset bottom", CellReal(table, 1, 0, 0xB62D), 3},
        {"inset right", CellReal(table, 1, 0, 0xB62E), 4},
        {"an inset mark with a part not a number applies nothing", CellReal(table, 1, 1, 0xB62B), 0},
    };
    for (const Row& row : rows) {
        // The check has to stop the test, because the next line reads the optional's value.
        ASSERT_TRUE(row.actual.has_value()) << row.what;
        EXPECT_EQ(*row.actual, row.expected) << row.what;
    }
    const auto sizing = Attribute<hs::ITableAttrEnum>(table, [](hs::ITableAttrAccessor& a, hs::PMIID iid) {
        return a.QueryRowAttribute(0, hs::ClassID(0xB69F), iid);
    });
    ASSERT_TRUE(sizing.has_value());
    // The two marks for row 0 carry 1 and then 2, so the later one must win.
    EXPECT_EQ(*sizing, 2) << "the integer row attribute is set by every row mark";
}

// Marks whose table or cell is missing, or could not be made, change nothing: the text around them
// stays in its order and the stacks end empty.
struct MarkRow {
    // Used as the suffix of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    const char* xml;
    std::u16string primary;
    // What Walk must answer: the characters and anchors written to the primary text, without those
    // in cells.
    hs::int32 count;
};

// The fixture already is a GoogleTest test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ZelContentUpdaterTableMarkTest : public ZelContentUpdaterTablesTest, public ::testing::WithParamInterface<MarkRow>
{
};

TEST_P(ZelContentUpdaterTableMarkTest, MarksWithoutTheirTableOrCellChangeNothing)
{
    // The walk has to run first, since the two checks after it look at what it left behind.
    EXPECT_EQ(Walk(GetParam().xml), GetParam().count);
    EXPECT_EQ(Primary(), GetParam().primary);
    ExpectStacksEmpty();
}

// In TextOutsideCells the cursor stays on the anchor, so "b" and "c" push it right: a, b, c,
// anchor, d make 5. In FailedTableInsideATable the close marks of the failed table must pair with
// its own open marks. If they closed the outer cell or table instead, "e" would land in the
// primary text and not in the cell, and the count would no longer be 3.
INSTANTIATE_TEST_SUITE_P(
    Marks, ZelContentUpdaterTableMarkTest,
    ::testing::Values(
        MarkRow{"ShortTableInsertsNothing", "<T>a<?TABLE on:1:2?>b<?TABLE off?>c</T>", u"xyabc\r", 3},
        MarkRow{"TableSizeNotANumber", "<T>a<?TABLE on:1:2:x:0:0?>b<?TABLE off?>c</T>", u"xyabc\r", 3},
        MarkRow{"TextOutsideCellsAndACellCloseWithoutCell",
                "<T>a<?TABLE on:1:1:1:0:0?>b<?TABLECELL off?>c<?TABLE off?>d</T>", u"xyabc\u0016d\r", 5},
        MarkRow{"TableLeftOpen", "<T>a<?TABLE on:1:1:1:0:0?><?TABLECELL on:0:0:1:1?>b</T>", u"xya\u0016\r", 2},
        MarkRow{"FailedTableInsideATable",
                "<T>a<?TABLE on:1:1:1:0:0?><?TABLECELL on:0:0:1:1?>b<?TABLE on:1:2?>c<?TABLECELL on:0:0:1:1?>"
                "<?TABLECELL off?>d<?TABLE off?>e<?TABLECELL off?><?TABLE off?>f</T>",
                u"xya\u0016f\r", 3},
        MarkRow{"CellAndDimensionsWithoutTable",
                "<T>a<?TABLECELL on:0:0:1:1?><?TEINSET 1:1:1:1?><?TCDIMENSIONS 0:1:1:1?>"
                "<?TRDIMENSIONS 0:1:1:1:1?><?TABLECELL off?>b</T>",
                u"xyab\r", 2},
        MarkRow{"CloseWithoutTable", "<T>a<?TABLE off?>b</T>", u"xyab\r", 2},
        MarkRow{"RowMarksIgnored", "<T>a<?TABLEROW on:0?><?TATTR off:cell?>b</T>", u"xyab\r", 2},
        // A mark of a newer server is kept in the text as a hidden text, its anchor counted.
        MarkRow{"OthersKept", "<T>a<?TABLEROW on:0?><?NOSUCH x?>b</T>", u"xya\uFEFFb\r", 3}),
    [](const ::testing::TestParamInfo<MarkRow>& info) { return std::string(info.param.name); });

TEST_F(ZelContentUpdaterTablesTest, ACellOutsideTheGridOpensNoCellAndTextStaysAtTheCursor)
{
    // The grid has the single cell 0:0, so 5:5 opens nothing and the cell's close mark finds no
    // open cell. "z" goes in at the anchor's index 2 and moves the anchor to 3; closing the table
    // then puts "e" at 4.
    Walk("<T><?TABLE on:1:1:1:0:0?><?TABLECELL on:5:5:1:1?>z<?TABLECELL off?><?TABLE off?>e</T>");
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(CellText(tables[0].get(), 0, 0), u"");
    EXPECT_EQ(Primary(), u"xyz\u0016e\r") << "the cursor stays on the anchor; the text after the table follows it";
}

} // namespace zel_content_updater_tables_test

namespace zel_content_updater_tables_test
{

// The first table anchored in the story's primary thread.
hs::InterfacePtr<hs::ITableModel> FirstTable(hs::ITextModel* model)
{
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(
        static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    for (hs::int32 at = 0; at < model->GetPrimaryStoryThreadSpan(); ++at) {
        // The strand itself is asked at each position, and an invalid UID means that no table
        // frame is owned there.
        const hs::UID frame = strand->GetOwnedUID(at, hs::kTableFrameBoss);
        // The temporary frame pointer lives until the end of the whole return expression, long
        // enough to read its model reference.
        if (frame != hs::kInvalidUID)
            return hs::InterfacePtr<hs::ITableModel>(
                hs::InterfacePtr<hs::ITableFrame>(hs::UIDRef(hs::GetDataBase(model), frame), hs::IID_ITABLEFRAME)
                    ->GetModelRef(),
                hs::IID_ITABLEMODEL);
    }
    // Without a table the pointer is null, so the caller has to test it before use.
    return {};
}

// The count runs over the total length, so anchors inside cells count as well; FirstTable looks at
// the primary thread alone.
hs::int32 CountTables(hs::ITextModel* model)
{
    hs::int32 count = 0;
    for (hs::int32 at = 0; at < model->TotalLength(); ++at)
        count += model->GetUnit(at) == 0x16 ? 1 : 0;
    return count;
}

// A round trip: marks build a source table, the generator turns the source story into a node, and
// the updater writes that node into an empty story. The two tables are then compared, with some
// fixed values checked besides, because a comparison alone would also pass if a value were lost on
// both sides.
TEST_F(ZelContentUpdaterTablesTest, ATableWrittenByTheStoryWalkerIsRebuiltWithItsMergesAndAttributes)
{
    // The source: a 2 x 3 table with a header row, a cell merged over two columns, text cells,
    // column and row dimensions, insets and a graphic cell, in a story shown in a text frame.
    const hs::UID textFrame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 400, 600});
    const hs::UID source = Text().StoryOf(textFrame);
    // The "T" takes index 0, so the table is written from index 1 and the generator meets plain
    // text before the anchor.
    Text().Insert(source, 0, "T");
    const hs::InterfacePtr<hs::ITextModel> sourceModel = Text().Model(source);
    // Cell 0:0 spans two columns, so there is no mark for 0:1. Column 0 and row 0 get no
    // dimensions, which lets the comparison cover untouched values too.
    const ParsedNode built("<T><?TABLE on:9:2:3:1:0?>"
                           "<?TCDIMENSIONS 1:50:20:80?><?TCDIMENSIONS 2:70:30:0?><?TRDIMENSIONS 1:1:30:10:40?>"
                           "<?TABLECELL on:0:0:1:2?>ab<?TEINSET 1:2:3:4?><?TABLECELL off?>"
                           "<?TABLECELL on:0:2:1:1?>c<?TEINSET 0.5:0:0:6?><?TABLECELL off?>"
                           "<?TABLECELL on:1:0:1:1?>d<?TABLECELL off?>"
                           "<?TABLECELL on:1:1:1:1?><GRAPHIC preview='inl_g.png'/><?TABLECELL off?>"
                           "<?TABLECELL on:1:2:1:1?>e<?TABLECELL off?><?TABLE off?></T>");
    hs::int32 start = 1;
    hs::int32 count = 0;
    ASSERT_TRUE(Updater().WriteNodeContent(built.Root(), sourceModel.get(), start, count, 0, nullptr));

    // Xerces has to be initialised before a DOM document can be made or used, and the generator
    // works on one.
    EnsureXercesInitialised();
    CVyKelXMLGenerator generator;
    XERCES_CPP_NAMESPACE::DOMElement* node = generator.GetDocument()->createElement(u"NODE");
    // The document owns the node, so the generator must outlive the write into the target story
    // further down.
    generator.GetDocument()->getDocumentElement()->getFirstElementChild()->appendChild(node);
    // The range stops one short of the primary span and so leaves out the final "\r", which the
    // target story already has.
    generator.WriteTextRange(hs::UIDRef(Builder().GetDataBase(), source),
                             hs::RangeData(0, sourceModel->GetPrimaryStoryThreadSpan() - 1), node, 6, 12);

    const hs::UID target = Text().AddStory();
    const hs::InterfacePtr<hs::ITextModel> targetModel = Text().Model(target);
    // Both variables still hold the values of the first write and are set again: the target is
    // empty, so writing starts at 0.
    start = 0;
    count = 0;
    ASSERT_TRUE(Updater().WriteNodeContent(node, targetModel.get(), start, count, 0, nullptr));
    ExpectStacksEmpty();

    EXPECT_EQ(CountTables(targetModel.get()), CountTables(sourceModel.get()));
    // Equal counts would also hold with no table on either side, so the number itself is checked.
    EXPECT_EQ(CountTables(targetModel.get()), 1);
    const hs::InterfacePtr<hs::ITableModel> from = FirstTable(sourceModel.get());
    const hs::InterfacePtr<hs::ITableModel> to = FirstTable(targetModel.get());
    // The rest of the test dereferences both pointers, so a missing table must end it here.
    ASSERT_TRUE(from && to);
    EXPECT_EQ(to->GetTotalRows(), 2);
    EXPECT_EQ(to->GetTotalCols(), 3);
    EXPECT_EQ(to->GetHeaderRows(), from->GetHeaderRows());
    EXPECT_EQ(to->GetFooterRows(), from->GetFooterRows());
    // Cell {0, 1} is covered by the merge and must answer with the area of {0, 0}.
    EXPECT_EQ(to->GetCellArea({0, 1}), (hs::GridArea{0, 0, 1, 2})) << "the merge is rebuilt";
    // CellText reads from model_, the story made in SetUp. The two tables here belong to other
    // stories, so the model is passed in.
    const auto text = [](hs::ITextModel* model, hs::ITableModel* table, hs::int32 row, hs::int32 column) {
        const hs::InterfacePtr<hs::ITableCellThreads> threads(table, hs::IID_ITABLECELLTHREADS);
        hs::int32 at = 0;
        hs::int32 length = 0;
        if (!threads->GetCellTextRange(table->GetGridID({row, column}), &at, &length))
            return std::u16string(u"<none>");
        return model->GetText(at, length - 1).GetUTF16();
    };
    for (hs::int32 row = 0; row < 2; ++row) {
        for (hs::int32 column = 0; column < 3; ++column) {
            SCOPED_TRACE("cell " + std::to_string(row) + ":" + std::to_string(column));
            EXPECT_EQ(to->GetCellArea({row, column}), from->GetCellArea({row, column}));
            EXPECT_EQ(to->GetCellContentType({row, column}), from->GetCellContentType({row, column}));
            // The graphic cell 1:1 holds no text to compare; its content type is compared above.
            if (from->GetCellContentType({row, column}) == hs::kTextCellContentBoss) {
                EXPECT_EQ(text(targetModel.get(), to.get(), row, column),
                          text(sourceModel.get(), from.get(), row, column));
            }
            for (const hs::uint32 inset : {0xB62Bu, 0xB62Cu, 0xB62Du, 0xB62Eu}) {
                // An attribute missing on one side counts as equal to a 0 on the other, here and
                // in the column and row loops.
                EXPECT_EQ(CellReal(to.get(), row, column, inset).value_or(0),
                          CellReal(from.get(), row, column, inset).value_or(0))
                    << std::hex << inset;
            }
        }
    }
    EXPECT_EQ(to->GetCellContentType({1, 1}), hs::kGraphicCellContentBoss);
    // The right inset of "1:2:3:4" is the fourth part, and the top inset of "0.5:0:0:6" is the
    // first, which also shows that a fraction survives the trip.
    EXPECT_EQ(CellReal(to.get(), 0, 0, 0xB62E).value_or(0), 4);
    EXPECT_EQ(CellReal(to.get(), 0, 2, 0xB62B).value_or(0), 0.5);
    for (hs::int32 column = 0; column < 3; ++column) {
        for (const hs::uint32 kind : {0xB60Du, 0xB6DFu, 0xB6E0u}) {
            EXPECT_EQ(ColumnReal(to.get(), column, kind).value_or(0), ColumnReal(from.get(), column, kind).value_or(0))
                << "column " << column << " " << std::hex << kind;
        }
    }
    // Column 2 was given width 70, minimum 30 and a maximum of 0.
    EXPECT_EQ(ColumnReal(to.get(), 2, 0xB60D).value_or(0), 70);
    for (hs::int32 row = 0; row < 2; ++row) {
        for (const hs::uint32 kind : {0xB60Cu, 0xB66Eu, 0xB66Fu}) {
            EXPECT_EQ(RowReal(to.get(), row, kind).value_or(0), RowReal(from.get(), row, kind).value_or(0))
                << "row " << row << " " << std::hex << kind;
        }
    }
    // The last part of the row mark "1:1:30:10:40" is the maximum.
    EXPECT_EQ(RowReal(to.get(), 1, 0xB66F).value_or(0), 40);
}

} // namespace zel_content_updater_tables_test
