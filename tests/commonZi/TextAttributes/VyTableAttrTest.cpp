// Table attributes: the table-wide keys, one value per row or column, values read back into the
// whole table, a row or a column, places held for attributes the table does not report, malformed
// values and colours resolved in the target document.

#include "TableAttributeFixture.h"

#include "commonZi/TextAttributes/VyTBBordersAttr.h"
#include "commonZi/TextAttributes/VyTCDimenionsAttr.h"
#include "commonZi/TextAttributes/VyTColFillPatternAttr.h"
#include "commonZi/TextAttributes/VyTColStokePatternAttr.h"
#include "commonZi/TextAttributes/VyTColStrokeAttr.h"
#include "commonZi/TextAttributes/VyTHeaderFooterAttr.h"
#include "commonZi/TextAttributes/VyTLBordersAttr.h"
#include "commonZi/TextAttributes/VyTPropertyAttr.h"
#include "commonZi/TextAttributes/VyTRBordersAttr.h"
#include "commonZi/TextAttributes/VyTRDimenionsAttr.h"
#include "commonZi/TextAttributes/VyTRKeepsAttr.h"
#include "commonZi/TextAttributes/VyTRowFillPatternAttr.h"
#include "commonZi/TextAttributes/VyTRowStokeAttr.h"
#include "commonZi/TextAttributes/VyTRowStrokePatternAttr.h"
#include "commonZi/TextAttributes/VyTSpacingsAttr.h"
#include "commonZi/TextAttributes/VyTTBordersAttr.h"
#include "common/VyTextUtils.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/journal/Faults.h"
#include "host/runtime/Host.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/TableIDs.h"

#include <typeinfo>

namespace table_attr_test {

using namespace hs;
using namespace table_attribute_fixture;

using Tables = std::vector<std::unique_ptr<VyTableAttr>>;

// The order set here is the order in which Write produces instructions, and the tests also index
// into the result: 7 is the row dimensions, 8 the row keeps and 9 the column dimensions. Inserting
// an attribute earlier shifts those indexes and the expected instruction lists.
Tables AllTableAttributes(VyStyle& owner)
{
    Tables tables;
    tables.push_back(std::make_unique<VyTHeaderFooterAttr>(&owner));
    tables.push_back(std::make_unique<VyTPropertyAttr>(&owner));
    tables.push_back(std::make_unique<VyTLBordersAttr>(&owner));
    tables.push_back(std::make_unique<VyTRBordersAttr>(&owner));
    tables.push_back(std::make_unique<VyTTBordersAttr>(&owner));
    tables.push_back(std::make_unique<VyTBBordersAttr>(&owner));
    tables.push_back(std::make_unique<VyTSpacingsAttr>(&owner));
    tables.push_back(std::make_unique<VyTRDimenionsAttr>(&owner));
    tables.push_back(std::make_unique<VyTRKeepsAttr>(&owner));
    tables.push_back(std::make_unique<VyTCDimenionsAttr>(&owner));
    tables.push_back(std::make_unique<VyTColStrokeAttr>(&owner));
    tables.push_back(std::make_unique<VyTRowStokeAttr>(&owner));
    tables.push_back(std::make_unique<VyTColFillPatternAttr>(&owner));
    tables.push_back(std::make_unique<VyTRowFillPatternAttr>(&owner));
    tables.push_back(std::make_unique<VyTColStokePatternAttr>(&owner));
    tables.push_back(std::make_unique<VyTRowStrokePatternAttr>(&owner));
    return tables;
}

class TableAttrTest : public ::testing::Test {
protected:
    TableAttrTest() : doc_(3, 2) {}

    // Row r: 0xB69F r, height 10 + r, 1.5, 2; keeps r, 0. Column c: width 50 + c, 1, 2.
    void SetRowsAndColumns(TableDocument& doc, int32 rows, int32 columns)
    {
        for (int32 r = 0; r < rows; ++r) {
            // 0x10407 is left unset, so the last field of a row's TRKEEPS value comes from a
            // default. For r = 2 the row gets 0xB69F = 2, height 12 and 0xB6A1 = 2.
            const AttributeBossList list = ListOf({Attr<ITableAttrEnum>(0xB69F, r), Attr<ITableAttrRealNumber>(0xB60C, 10 + r),
                                                   Attr<ITableAttrRealNumber>(0xB66E, 1.5), Attr<ITableAttrRealNumber>(0xB66F, 2),
                                                   Attr<ITableAttrEnum>(0xB6A1, r)});
            // A failed ASSERT leaves this helper alone, not the test that called it, so the test
            // would run on with rows half set.
            ASSERT_TRUE(doc.Commands()->ApplyRowOverrides(&list, r, 1));
        }
        for (int32 c = 0; c < columns; ++c) {
            const AttributeBossList list = ListOf({Attr<ITableAttrRealNumber>(0xB60D, 50 + c), Attr<ITableAttrRealNumber>(0xB6DF, 1),
                                                   Attr<ITableAttrRealNumber>(0xB6E0, 2)});
            ASSERT_TRUE(doc.Commands()->ApplyColumnOverrides(&list, c, 1));
        }
    }

    void SetTableWide(TableDocument& doc, const char* name)
    {
        // These values are spread over several keys: 0x1040A, 0x10409 and 0x10451 show up in THF,
        // 0xB631 in TPROPERTY, 0xB653 and 0xB654 in TLBORDERS, 0xB662 and 0xB663 in TSPACINGS, and
        // the last three in TROWSTROKE.
        const AttributeBossList list = ListOf({Attr<ITableAttrBoolean>(0x1040A, kTrue), Attr<ITableAttrEnum>(0x10409, 2),
                                               Attr<ITableAttrUID>(0x10451, doc.Blue()), Attr<ITableAttrInt32>(0xB631, 3),
                                               Attr<ITableAttrRealNumber>(0xB653, 1.5), Attr<ITableAttrUID>(0xB654, doc.Red()),
                                               Attr<ITableAttrRealNumber>(0xB662, 4), Attr<ITableAttrRealNumber>(0xB663, 6),
                                               Attr<ITableAttrUID>(0xB635, doc.Red()), Attr<ITableAttrRealNumber>(0xB6B8, 30),
                                               Attr<ITableAttrRealNumber>(0xB634, 0.25)});
        ASSERT_TRUE(doc.Commands()->ApplyTableOverrides(&list));
        // The name reaches the table through a style UID, not through an override. TPROPERTY ends
        // with this name, and a table without a named object writes no TPROPERTY at all.
        const UID named = StyleBuilder(doc.Builder()).AddStyle(false, kInvalidUID, name);
        InterfacePtr<ITableAttrAccessor>(doc.Table().get(), IID_ITABLEATTRACCESSOR)->SetTableStyleUID(named);
    }

    Instructions Write(const Tables& tables, TableDocument& doc)
    {
        // The attributes remember what they last wrote, so calling this twice with the same
        // objects gives a shorter second result. Taking from the sink also empties it for the next
        // step of the test.
        for (const auto& table : tables)
            table->WriteTable(doc.Table(), sink_.Document(), sink_.Parent());
        return sink_.Take();
    }

    static void Take(const Tables& tables, const Instructions& instructions)
    {
        // Each instruction goes to the first attribute that accepts its key. Instructions are
        // offered in written order, so an attribute with one value per row collects its rows in
        // that order.
        for (const auto& [key, value] : instructions)
            for (const auto& table : tables)
                if (table->TakeFromText(key, value))
                    break;
    }

    // Members are built in declaration order and destroyed in reverse, so the host is there before
    // the document and the sink are made and outlives both.
    TestHost host_;
    TableDocument doc_;
    Sink sink_;
};

TEST_F(TableAttrTest, WritesEveryKeyWithOneValuePerRowAndColumn)
{
    // Row, column and table-wide values are all set before the first write, since the expected
    // list covers all sixteen attributes at once.
    SetRowsAndColumns(doc_, 3, 2);
    SetTableWide(doc_, "A:B");
    const Tables tables = AllTableAttributes(doc_.Owner());
    // Eleven fields for eight attributes: the type pair takes two fields, and each of the two
    // colours takes a UID and its colour text. An unset colour is written as 0 followed by
    // #000000.
    const std::wstring plainBorder = L"0:0:0:0:#000000:0:0:0:#000000:0:0";
    const std::wstring fill = L"0:0:0:#000000:0:0:0:0:#000000:0:0:0";
    const std::wstring strokePattern = L"0:0:0:#000000:0:0:#000000:0:0:0:0:0:0:0:0:#000000:0:0:#000000:0:0:0:0:0:0:0";
    // A row value starts with the row index: 1:1:11:1.5:2 is row 1, 0xB69F = 1, height 10 + 1,
    // then 1.5 and 2. A column value starts with the column index in the same way. The colon in
    // the name A:B becomes an underscore, because a colon separates fields.
    const Instructions expected = {
        {L"THF", L"1:0:2:0:{blue}:0:0:0"},
        {L"TPROPERTY", L"0:3:0:0:0:0:0:0:A_B"},
        {L"TLBORDERS", L"1.5:0:0:{red}:#FF0000:0:0:0:#000000:0:0"},
        {L"TRBORDERS", plainBorder},
        {L"TTBORDERS", plainBorder},
        {L"TBBORDERS", plainBorder},
        {L"TSPACINGS", L"4:6"},
        {L"TRDIMENSIONS", L"0:0:10:1.5:2"},
        {L"TRDIMENSIONS", L"1:1:11:1.5:2"},
        {L"TRDIMENSIONS", L"2:2:12:1.5:2"},
        {L"TRKEEPS", L"0:0:0"},
        {L"TRKEEPS", L"1:1:0"},
        {L"TRKEEPS", L"2:2:0"},
        {L"TCDIMENSIONS", L"0:50:1:2"},
        {L"TCDIMENSIONS", L"1:51:1:2"},
        {L"TCOLSTROKE", L"0:#000000:0:#000000:0:0:0:0:0:0:0"},
        {L"TROWSTROKE", L"{red}:#FF0000:0:#000000:0:0:0:30:0:0:0.25"},
        {L"TCOLFILLPTN", fill},
        {L"TROWFILLPTN", fill},
        {L"TCOLSTROKEPTN", strokePattern},
        {L"TROWSTROKEPTN", strokePattern},
    };
    // The swatch UIDs are known at run time only, so the placeholders are replaced here. The
    // result serves as the expected output and later as the text to read back.
    Instructions filled;
    for (const auto& [key, value] : expected)
        filled.emplace_back(key, Fill(value, doc_.Red(), doc_.Blue()));
    EXPECT_EQ(Write(tables, doc_), filled);
    std::vector<std::wstring> again;
    // After the first write the known TRDIMENSIONS value is that of row 2. Row 0 differs from it,
    // row 1 differs from row 0 and row 2 from row 1, so all three are written again, while a key
    // with a single unchanged value stays silent.
    for (const auto& [key, value] : Write(tables, doc_))
        again.push_back(key);
    EXPECT_EQ(again, (std::vector<std::wstring>{L"TRDIMENSIONS", L"TRDIMENSIONS", L"TRDIMENSIONS", L"TRKEEPS", L"TRKEEPS", L"TRKEEPS",
                                                L"TCDIMENSIONS", L"TCDIMENSIONS"}))
        << "written again: only the keys whose known value is their last row or column";

    // Read back: each key keeps its values in order; each row and column gets its own.
    TableDocument target(3, 2);
    const Tables read = AllTableAttributes(target.Owner());
    Take(read, filled);
    // Seven keys with one value each come before the row dimensions, so entries 7 to 9 of the list
    // are the three row values, and 7 is by chance also the attribute's own index.
    EXPECT_EQ(read[7]->GetValues(), (std::vector<std::wstring>{filled[7].second, filled[8].second, filled[9].second}));
    EXPECT_EQ(read[9]->GetValues().size(), 2u);
    for (const auto& table : read)
        EXPECT_TRUE(table->ApplyToTable(target.Table())) << table->GetKey();
    // The comparison depends on order. The three reals precede 0xB69F although its field comes
    // earlier in the text, and the two row keeps follow because their attribute is applied after
    // the row dimensions.
    EXPECT_EQ(target.RowContents(1), (std::vector<std::string>{"B60C=11", "B66E=1.5", "B66F=2", "B69F=1", "B6A1=1", "10407=0"}));
    EXPECT_EQ(target.ColumnContents(1), (std::vector<std::string>{"B60D=51", "B6DF=1", "B6E0=2"}));
    // New attributes know no values yet, so nothing is held back as already written.
    const Tables rewritten = AllTableAttributes(target.Owner());
    // Entry 1 is TPROPERTY. Its name is not applied on reading, so the target has no named object
    // and the key is not written. The remaining entries carry UIDs of doc_, so they match only
    // while both documents number their swatches alike.
    filled.erase(filled.begin() + 1);
    EXPECT_EQ(Write(rewritten, target), filled) << "the same values; the target table has no named object for its properties";
}

TEST_F(TableAttrTest, RowLoopsStopAtMissingAttributesOnly)
{
    const Tables tables = AllTableAttributes(doc_.Owner());
    VyTableAttr& dimensions = *tables[7];
    SetRowsAndColumns(doc_, 3, 2);

    // This table's single row has the same values as row 0 of doc_. Writing it first makes
    // 0:0:10:1.5:2 the known value.
    TableDocument oneRow(1, 1);
    SetRowsAndColumns(oneRow, 1, 1);
    EXPECT_TRUE(dimensions.WriteTable(oneRow.Table(), sink_.Document(), sink_.Parent()));
    EXPECT_EQ(sink_.Take().size(), 1u);
    // The result is false as soon as one row is not written, but a known value does not end the
    // loop.
    EXPECT_FALSE(dimensions.WriteTable(doc_.Table(), sink_.Document(), sink_.Parent())) << "row 0 is known";
    const Instructions afterOneRow = sink_.Take();
    ASSERT_EQ(afterOneRow.size(), 2u) << "rows 1 and 2 still written";
    EXPECT_EQ(afterOneRow[0].second.substr(0, 2), L"1:");

    // The first row lacks an attribute that the others have: no row is written.
    TableDocument gap(3, 1);
    // Rows 1 and 2 must get their 0xB66F before the fault below is set, since Attr has to create
    // an object of that class. Row 0 is left to the default, which can then no longer be made.
    for (int32 r = 1; r < 3; ++r) {
        const AttributeBossList list = ListOf({Attr<ITableAttrRealNumber>(0xB66F, 2)});
        ASSERT_TRUE(gap.Commands()->ApplyRowOverrides(&list, r, 1));
    }
    host_->GetFaults().FailCreateObject(ClassID(0xB66F));
    // Drops the value remembered from doc_, so that the silence that follows can come from the
    // missing attribute alone.
    dimensions.Reset();
    EXPECT_FALSE(dimensions.WriteTable(gap.Table(), sink_.Document(), sink_.Parent()));
    // Row keeps do not use 0xB66F and have written nothing before, so all three rows go out even
    // though their values are defaults.
    EXPECT_TRUE(tables[8]->WriteTable(gap.Table(), sink_.Document(), sink_.Parent()));
    const Instructions written = sink_.Take();
    ASSERT_EQ(written.size(), 3u);
    // Dimensions wrote to the same sink first, so a row of theirs would stand at the front of the
    // list.
    EXPECT_EQ(written[0].first, L"TRKEEPS");

    EXPECT_TRUE(dimensions.WriteTable(InterfacePtr<ITableModel>(), sink_.Document(), sink_.Parent()))
        << "no rows: nothing to write, every row wrote";
}

TEST_F(TableAttrTest, FieldWritersHoldThePlaceOfAMissingAttribute)
{
    SetTableWide(doc_, "n");
    // A second table override adds to the first: the values from SetTableWide are still in the
    // text expected below, with 5 as the fourth field.
    const AttributeBossList list = ListOf({Attr<ITableAttrEnum>(0x10408, 5)});
    ASSERT_TRUE(doc_.Commands()->ApplyTableOverrides(&list));
    host_->GetFaults().FailCreateObject(ClassID(0x10458));  // a flag set nowhere
    VyTHeaderFooterAttr written(&doc_.Owner());
    written.WriteTable(doc_.Table(), sink_.Document(), sink_.Parent());
    const Instructions instructions = sink_.Take();
    ASSERT_EQ(instructions.size(), 1u);
    // The sixth field belongs to 0x10458 and stays empty between two colons. Without that place
    // the two zeros after it would move up and be read as other attributes.
    EXPECT_EQ(instructions[0].second, Fill(L"1:0:2:5:{blue}::0:0", doc_.Red(), doc_.Blue()));

    // Reading the gap back applies nothing for 0x10458, while 0x10450 and 0x10457 still get the
    // seventh and eighth fields.
    VyTHeaderFooterAttr read(&doc_.Owner());
    read.TakeFromText(L"THF", instructions[0].second);
    TableDocument target(1, 1);
    read.ApplyToTable(target.Table());
    EXPECT_EQ(target.TableContents(), Fill(std::vector<std::string>{"1040A=true", "1040B=false", "10409=2", "10408=5", "10451=uid{blue}",
                                                                    "10450=uid0", "10457=false"},
                                           doc_.Red(), doc_.Blue()));

    // The colour text of a field writer is made in the owner's context alone.
    VyStyle noContext;
    // The UID is copied from the table's attribute, so it is still the red swatch, but its colour
    // text is looked up through the owner. An owner without a context gives #000000 instead of
    // #FF0000.
    VyTRowStokeAttr stroke(&noContext);
    stroke.WriteTable(doc_.Table(), sink_.Document(), sink_.Parent());
    EXPECT_EQ(sink_.Take().at(0).second, Fill(L"{red}:#000000:0:#000000:0:0:0:30:0:0:0.25", doc_.Red(), doc_.Blue()));
}

struct ApplyCase {
    const char* what;
    // A plain function pointer, so the table of cases can name a concrete attribute type as
    // Make<A> and the loop can build it with the owner of a target made for that case.
    std::unique_ptr<VyTableAttr> (*make)(VyStyle*);
    std::vector<std::wstring> values;
    std::vector<std::string> table;  // applied to the table
    std::vector<std::string> row1;   // applied to row 1
    // Stands last with a default so that cases that succeed can leave it out. A throwing case may
    // still expect contents, namely what was applied before the malformed value.
    bool throws = false;
};

template <class A>
std::unique_ptr<VyTableAttr> Make(VyStyle* owner)
{
    return std::make_unique<A>(owner);
}

TEST_F(TableAttrTest, AppliesEachValueTakenToItsScope)
{
    // Two kinds of flag appear here. Numeric flags take a number, so the 2 in the properties value
    // becomes true; the border's exact flags turn yes into false without throwing. A colour uses
    // two fields, so 1:2:{red} ends before its colour text and throws. Fields beyond the layout
    // are ignored: 2:3:4 sets 0xB662 to 2 and 0xB663 to 3.
    const ApplyCase cases[] = {
        {"header and footer, numeric flags", Make<VyTHeaderFooterAttr>, {L"1:0:2:1:0:1:0:0"},
         {"1040A=true", "1040B=false", "10409=2", "10408=1", "10451=uid0", "10458=true", "10450=uid0", "10457=false"}, {}},
        {"properties: the name is not read", Make<VyTPropertyAttr>, {L"0:3:0:0:2:0:0:1:A_B:C"},
         {"10452=uid0", "B631=#3", "B683=0", "10453=uid0", "10459=true", "10454=uid0", "1045A=false", "1040E=1"}, {}},
        {"fill pattern, colour -1 keeps the host's default", Make<VyTColFillPatternAttr>, {L"1:2:-1:#000000:3:1:50:{red}:#FF0000:4:0:25"},
         {"B698=1", "B697=2", "B67F=uid0", "B681=3", "B6C4=true", "B6B2=50", "B680=uid{red}", "B682=4", "B6C5=false", "B6B3=25"}, {}},
        {"fill pattern, a colour without its text", Make<VyTRowFillPatternAttr>, {L"1:2:{red}"}, {}, {}, true},
        {"spacings, a letter", Make<VyTSpacingsAttr>, {L"2:abc"}, {}, {}, true},
        {"spacings, more fields than the layout", Make<VyTSpacingsAttr>, {L"2:3:4"}, {"B662=2", "B663=3"}, {}},
        {"border, exact flags", Make<VyTTBordersAttr>, {L"1:2:3:{red}:#FF0000:40:yes:0:#000000:10:1"},
         {"B659=1", "B65B=(2,3)", "B65A=uid{red}", "B6AE=40", "B6C0=false", "1042B=uid0", "1041A=10", "1043C=true"}, {}},
        {"row dimensions, reals made first", Make<VyTRDimenionsAttr>, {L"1:4:20:1.5:2"}, {}, {"B60C=20", "B66E=1.5", "B66F=2", "B69F=4"}},
        {"row dimensions, a letter", Make<VyTRDimenionsAttr>, {L"1:a:1:2:3"}, {}, {}, true},
        {"row keeps, the later value wins", Make<VyTRKeepsAttr>, {L"1:5:0", L"1:7:2"}, {}, {"B6A1=7", "10407=2"}},
        {"row keeps, a value stops at the malformed one", Make<VyTRKeepsAttr>, {L"1:5:0", L"1:x:0", L"1:7:0"}, {},
         {"B6A1=5", "10407=0"}, true},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableDocument target(3, 2);
        auto attribute = c.make(&target.Owner());
        // Taking a value does not check its fields, so malformed text is accepted here too and
        // fails on applying.
        for (const std::wstring& value : c.values)
            ASSERT_TRUE(attribute->TakeFromText(attribute->GetKey(), Fill(value, target.Red(), target.Blue())));
        // Counted after the values are taken, so a difference later on comes from applying alone.
        const std::size_t objects = GetLiveObjectCount();
        // Values are applied one after another: with 1:5:0, 1:x:0 and 1:7:0 the first reaches row
        // 1, the second throws and the third is never reached.
        if (c.throws)
            EXPECT_THROW(attribute->ApplyToTable(target.Table()), std::bad_cast);
        else
            EXPECT_TRUE(attribute->ApplyToTable(target.Table()));
        EXPECT_EQ(target.TableContents(), Fill(c.table, target.Red(), target.Blue()));
        EXPECT_EQ(target.RowContents(1), c.row1);
        // The row values in the cases all start with 1, so contents in row 0 would mean that the
        // leading index was not used.
        EXPECT_TRUE(target.RowContents(0).empty());
        EXPECT_EQ(attribute->GetValues().size(), c.values.size()) << "applying keeps the values";
        // Limited to cases that apply nothing, because objects applied to the table stay alive
        // with it and would raise the count.
        if (c.table.empty() && c.row1.empty()) {
            EXPECT_EQ(GetLiveObjectCount(), objects) << "every object made for a malformed value is released";
        }
    }
}

TEST_F(TableAttrTest, ColumnValuesGoToTheirColumnAndMissingInterfacesDoNothing)
{
    VyTCDimenionsAttr columns(&doc_.Owner());
    const std::size_t objects = GetLiveObjectCount();
    // With no value taken the result is false and no host object is created, unlike the case
    // further down where a value is held but cannot be applied.
    EXPECT_FALSE(columns.ApplyToTable(doc_.Table()));
    EXPECT_EQ(GetLiveObjectCount(), objects);
    EXPECT_FALSE(columns.TakeFromText(L"TRDIMENSIONS", L"0:1:2:3"));

    // Column 1 is given before column 0 on purpose: the leading field picks the column, not the
    // order of arrival.
    columns.TakeFromText(L"TCDIMENSIONS", L"1:60:1:2");
    columns.TakeFromText(L"TCDIMENSIONS", L"0:40:3:4");
    EXPECT_TRUE(columns.ApplyToTable(doc_.Table()));
    EXPECT_EQ(doc_.ColumnContents(0), (std::vector<std::string>{"B60D=40", "B6DF=3", "B6E0=4"}));
    EXPECT_EQ(doc_.ColumnContents(1), (std::vector<std::string>{"B60D=60", "B6DF=1", "B6E0=2"}));

    columns.Reset();
    EXPECT_TRUE(columns.GetValues().empty());
    EXPECT_FALSE(columns.IsPending());

    // Hidden before the attributes are made, and these are new, so no known value can explain the
    // empty sink.
    host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLEATTRACCESSOR);
    const Tables tables = AllTableAttributes(doc_.Owner());
    for (const auto& table : tables)
        table->WriteTable(doc_.Table(), sink_.Document(), sink_.Parent());
    EXPECT_TRUE(sink_.Take().empty()) << "no attribute interface: nothing written";

    host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLECOMMANDS);
    VyTSpacingsAttr spacings(&doc_.Owner());
    // The letters would throw std::bad_cast if they were parsed. A true result without an
    // exception shows that the interface is checked before the text is read.
    spacings.TakeFromText(L"TSPACINGS", L"x:y");
    EXPECT_TRUE(spacings.ApplyToTable(doc_.Table())) << "no apply interface: the value is skipped unread";
    EXPECT_TRUE(doc_.TableContents().empty());
}

TEST_F(TableAttrTest, ColoursAreResolvedInTheTargetDocument)
{
    SetTableWide(doc_, "n");
    VyTLBordersAttr border(&doc_.Owner());
    VyTRowStokeAttr stroke(&doc_.Owner());
    border.WriteTable(doc_.Table(), sink_.Document(), sink_.Parent());
    stroke.WriteTable(doc_.Table(), sink_.Document(), sink_.Parent());
    // The border was written first, so entry 0 is TLBORDERS and entry 1 is TROWSTROKE.
    const Instructions written = sink_.Take();
    ASSERT_EQ(written.size(), 2u);

    struct Case {
        const char* what;
        bool withRed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the first swatch of the colour", true, {"B653=1.5", "B655=(0,0)", "B654=uid{red}", "B6AC=0", "B6BE=false", "10429=uid0",
                                                  "10418=0", "1043A=false", "B635=uid{red}", "10427=uid0", "10438=false", "10416=0",
                                                  "B6CA=false", "B6B8=30", "B65F=(0,0)", "B634=0.25"}},
        {"no swatch of the colour: left out", false, {"B653=1.5", "B655=(0,0)", "B6AC=0", "B6BE=false", "10429=uid0", "10418=0",
                                                      "1043A=false", "10427=uid0", "10438=false", "10416=0", "B6CA=false", "B6B8=30",
                                                      "B65F=(0,0)", "B634=0.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument gives a document in which the red UID of doc_ does not name red. The
        // check on the next line guards this, since otherwise a lookup by UID alone would pass the
        // test.
        TableDocument target(1, 1, true);
        ASSERT_NE(SwatchToHexColor(doc_.Red(), target.Builder().GetDocument()), L"#FF0000");
        VyTLBordersAttr readBorder(&target.Owner());
        VyTRowStokeAttr readStroke(&target.Owner());
        std::vector<std::wstring> values = {written[0].second, written[1].second};
        // Changes the colour text but not the UID. With no swatch to match, 0xB654 and 0xB635 are
        // left out while the other fields are applied; a colour with UID 0 stays uid0 in both
        // cases.
        if (!c.withRed)  // the target has no green swatch
            for (std::wstring& value : values)
                ReplaceAll(value, L"#FF0000", L"#00FF00");
        readBorder.TakeFromText(L"TLBORDERS", values[0]);
        readStroke.TakeFromText(L"TROWSTROKE", values[1]);
        // The expected contents list the border's attributes before the stroke's, so the two must
        // be applied in this order.
        readBorder.ApplyToTable(target.Table());
        readStroke.ApplyToTable(target.Table());
        EXPECT_EQ(target.TableContents(), Fill(c.expected, target.Red(), target.Blue()));
    }
}

}  // namespace table_attr_test
