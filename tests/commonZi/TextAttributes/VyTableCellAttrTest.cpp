// Table-cell attributes: what each key writes from a cell, what each value applies to a cell,
// malformed values, colours resolved in the target document, and missing host interfaces.

#include "TableAttributeFixture.h"

#include "commonZi/TextAttributes/VyTEBStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEDiagnalsLineAttr.h"
#include "commonZi/TextAttributes/VyTEFBaselineAttr.h"
#include "commonZi/TextAttributes/VyTEFillColorAttr.h"
#include "commonZi/TextAttributes/VyTEGradientFillAttr.h"
#include "commonZi/TextAttributes/VyTEGradientStokeAttr.h"
#include "commonZi/TextAttributes/VyTEInsetAttr.h"
#include "commonZi/TextAttributes/VyTELStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEPrioriyAttr.h"
#include "commonZi/TextAttributes/VyTEPropertyAttr.h"
#include "commonZi/TextAttributes/VyTERStrokeAttr.h"
#include "commonZi/TextAttributes/VyTETStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEVJustificationAttr.h"
#include "common/VyTextUtils.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/journal/Faults.h"
#include "host/runtime/Host.h"
#include "host/tables/TableIDs.h"

#include <functional>
#include <typeinfo>

namespace table_cell_attr_test {

using namespace hs;
using namespace table_attribute_fixture;

using Cells = std::vector<std::unique_ptr<VyTableCellAttr>>;

// The order decides the order of the written instructions. The tests rely on it: entry 0 is the
// top stroke and entry 4 the diagonal lines, and the expected list follows the same sequence.
Cells AllCellAttributes(VyStyle& owner)
{
    Cells cells;
    cells.push_back(std::make_unique<VyTETStrokeAttr>(&owner));
    cells.push_back(std::make_unique<VyTELStrokeAttr>(&owner));
    cells.push_back(std::make_unique<VyTEBStrokeAttr>(&owner));
    cells.push_back(std::make_unique<VyTERStrokeAttr>(&owner));
    cells.push_back(std::make_unique<VyTEDiagnalsLineAttr>(&owner));
    cells.push_back(std::make_unique<VyTEFillColorAttr>(&owner));
    cells.push_back(std::make_unique<VyTEGradientFillAttr>(&owner));
    cells.push_back(std::make_unique<VyTEGradientStokeAttr>(&owner));
    cells.push_back(std::make_unique<VyTEInsetAttr>(&owner));
    cells.push_back(std::make_unique<VyTEVJustificationAttr>(&owner));
    cells.push_back(std::make_unique<VyTEFBaselineAttr>(&owner));
    cells.push_back(std::make_unique<VyTEPropertyAttr>(&owner));
    cells.push_back(std::make_unique<VyTEPrioriyAttr>(&owner));
    return cells;
}

// The same stroke on the four edges: weight, type, colour, tint, overprint, gap colour, gap tint,
// gap overprint, by edge.
void AddEdges(std::vector<InterfacePtr<IPMUnknown>>& attributes, UID colour)
{
    // Each line holds the classes of one edge, the first being those of TETSTROKE. As all edges
    // get equal values, the four edge keys write the same text.
    const uint32 edges[4][8] = {{0xB647, 0xB64F, 0xB64A, 0xB6AA, 0xB6BC, 0x10422, 0x10411, 0x10433},
                                {0xB645, 0xB64D, 0xB649, 0xB6A8, 0xB6BA, 0x10420, 0x1040F, 0x10431},
                                {0xB648, 0xB650, 0xB64C, 0xB6AB, 0xB6BD, 0x10423, 0x10412, 0x10434},
                                {0xB646, 0xB64E, 0xB64B, 0xB6A9, 0xB6BB, 0x10421, 0x10410, 0x10432}};
    for (const auto& edge : edges) {
        attributes.push_back(Attr<ITableAttrRealNumber>(edge[0], 0.5));
        attributes.push_back(Attr<ITableAttrIntPair>(edge[1], IntPair{1, 2}));
        attributes.push_back(Attr<ITableAttrUID>(edge[2], colour));
        attributes.push_back(Attr<ITableAttrRealNumber>(edge[3], 100));
        attributes.push_back(Attr<ITableAttrBoolean>(edge[4], kFalse));
        // An invalid gap colour is written as 0 with the text #000000, which gives the eighth and
        // ninth fields of an edge value.
        attributes.push_back(Attr<ITableAttrUID>(edge[5], kInvalidUID));
        attributes.push_back(Attr<ITableAttrRealNumber>(edge[6], 100));
        attributes.push_back(Attr<ITableAttrBoolean>(edge[7], kTrue));
    }
}

class TableCellAttrTest : public ::testing::Test {
protected:
    // Two rows and three columns leave room for a separate cell at (0, 0), a merged block over
    // columns 1 and 2, and an untouched cell at (1, 0).
    TableCellAttrTest() : doc_(2, 3) {}

    // Every attribute of every cell key on the cell; the property's object is the blue swatch.
    void SetEveryAttribute(int32 row, int32 col)
    {
        std::vector<InterfacePtr<IPMUnknown>> a;
        AddEdges(a, doc_.Red());
        a.push_back(Attr<ITableAttrRealNumber>(0xB6D8, 1.25));
        a.push_back(Attr<ITableAttrIntPair>(0xB6D9, IntPair{3, 4}));
        a.push_back(Attr<ITableAttrUID>(0xB6DA, kInvalidUID));
        a.push_back(Attr<ITableAttrRealNumber>(0xB6DB, 40));
        a.push_back(Attr<ITableAttrBoolean>(0xB6DC, kTrue));
        a.push_back(Attr<ITableAttrUID>(0x10424, doc_.Red()));
        a.push_back(Attr<ITableAttrRealNumber>(0x10413, 20));
        a.push_back(Attr<ITableAttrBoolean>(0x10435, kFalse));
        // Set after the other diagonal attributes, and also the last of the twelve fields of
        // TEDLINE.
        a.push_back(Attr<ITableAttrBoolean>(0xB6D7, kTrue));
        a.push_back(Attr<ITableAttrUID>(0xB63D, doc_.Red()));
        a.push_back(Attr<ITableAttrRealNumber>(0xB63E, 50));
        a.push_back(Attr<ITableAttrBoolean>(0xB639, kTrue));
        // The gradient fill alone gets a geometry. 0xB6CE, the gradient stroke, stays unset, so
        // TEGSTROKE is written from a default as six zeros.
        a.push_back(Attr<ITableAttrGradient>(0xB6CD, GradientGeometry{0.25, 0.5, {0.125, 0.75, 1.5, 0.333}}));
        // The values follow from the class numbers: 0xB62B gives 1, 0xB62C gives 2 and 0xB62D
        // gives 3. With 4.5 for 0xB62E the key reads 1:2:3:4.5.
        for (const uint32 inset : {0xB62B, 0xB62C, 0xB62D})
            a.push_back(Attr<ITableAttrRealNumber>(inset, inset - 0xB62A));
        a.push_back(Attr<ITableAttrRealNumber>(0xB62E, 4.5));
        a.push_back(Attr<ITableAttrEnum>(0xB677, 1));
        a.push_back(Attr<ITableAttrRealNumber>(0xB678, 6));
        a.push_back(Attr<ITableAttrEnum>(0xB676, 2));
        a.push_back(Attr<ITableAttrRealNumber>(0xB6D2, 4.5));
        a.push_back(Attr<ITableAttrRealNumber>(0xB675, 12.5));
        a.push_back(Attr<ITableAttrEnum>(0xB6E1, 2));
        a.push_back(Attr<ITableAttrInt32>(0xB630, 7));
        a.push_back(Attr<ITableAttrBoolean>(0xB6DE, kTrue));
        a.push_back(Attr<ITableAttrUID>(0x10463, doc_.Blue()));
        // Listed in field order, not in numeric order: 0xB6FB gives 3, 0xB6FC gives 4, 0xB6F9
        // gives 1 and 0xB6FA gives 2, so TEPRIORITY starts with 3:4:1:2.
        for (const uint32 priority : {0xB6FB, 0xB6FC, 0xB6F9, 0xB6FA})
            a.push_back(Attr<ITableAttrEnum>(priority, priority - 0xB6F8));
        a.push_back(Attr<ITableAttrBoolean>(0xB6D5, kTrue));
        a.push_back(Attr<ITableAttrBoolean>(0xB6D6, kFalse));
        // The area is asked from the table by address, so a position covered by a merged cell sets
        // the merged cell as a whole.
        const AttributeBossList list = ListOf(a);
        ASSERT_TRUE(doc_.Commands()->ApplyCellOverrides(&list, doc_.Table()->GetCellArea({row, col})));
    }

    Instructions WriteCell(const Cells& cells, int32 row, int32 col)
    {
        // The attributes all write into one sink in list order. Each compares with the value it
        // last wrote, whichever cell that came from, so results depend on earlier calls until
        // Reset.
        for (const auto& cell : cells)
            cell->WriteCell(doc_.Table(), {row, col}, sink_.Document(), sink_.Parent());
        return sink_.Take();
    }

    TestHost host_;
    TableDocument doc_;
    Sink sink_;
};

TEST_F(TableCellAttrTest, WritesEveryKeyOfACellAndOnlyChangesAfterwards)
{
    // Merging has to come first, so that the address (1, 2) set below already belongs to the
    // merged cell.
    ASSERT_TRUE(doc_.Commands()->MergeCells({0, 1, 2, 3}));  // columns 1-2 of both rows
    SetEveryAttribute(0, 0);
    SetEveryAttribute(1, 2);  // the merged cell, through a covered address
    const Cells cells = AllCellAttributes(doc_.Owner());

    const std::wstring edge = L"0.5:1:2:{red}:#FF0000:100:0:0:#000000:100:1";
    const Instructions expected = {
        {L"TETSTROKE", edge},
        {L"TELSTROKE", edge},
        {L"TEBSTROKE", edge},
        {L"TERSTROKE", edge},
        {L"TEDLINE", L"1.25:3:4:0:#000000:40:1:{red}:#FF0000:20:0:1"},
        {L"TEFILLCOLOR", L"{red}:#FF0000:50:1"},
        {L"TEGFILL", L"0.25:0.5:0.125:0.75:1.5:0.333"},
        {L"TEGSTROKE", L"0:0:0:0:0:0"},
        {L"TEINSET", L"1:2:3:4.5"},
        {L"TEVJUSTIFICATION", L"1:6"},
        {L"TEFBASELINE", L"2:4.5"},
        {L"TEPROPERTY", L"12.5:2:7:1:{blue}"},
        {L"TEPRIORITY", L"3:4:1:2:1:0"},
    };
    Instructions filled;
    for (const auto& [key, value] : expected)
        filled.emplace_back(key, Fill(value, doc_.Red(), doc_.Blue()));
    EXPECT_EQ(WriteCell(cells, 0, 0), filled);
    // An edge has eight attributes but eleven fields: one more for the type pair and one more for
    // the colour text of each of its two colours. The diagonal lines add a flag at the end, which
    // makes twelve.
    EXPECT_EQ(VyAttrFields::Split(filled[0].second).size(), 11u);
    EXPECT_EQ(VyAttrFields::Split(filled[4].second).size(), 12u);

    EXPECT_TRUE(WriteCell(cells, 0, 0).empty()) << "the same cell again: every value is known";
    EXPECT_TRUE(WriteCell(cells, 1, 1).empty()) << "the merged cell has the same values";

    // Reset forgets the known values; without it the equal values of the merged cell would be held
    // back again.
    for (const auto& cell : cells)
        cell->Reset();
    EXPECT_EQ(WriteCell(cells, 0, 2), filled) << "after a reset the merged cell writes its own, equal, values";
    // The known values are now those of the merged cell. Its gradient stroke was itself the
    // default 0:0:0:0:0:0, so that key has no change to report.
    EXPECT_EQ(WriteCell(cells, 1, 0).size(), expected.size() - 1)
        << "a cell with defaults differs in every key but the gradient stroke, whose value is known";
}

TEST_F(TableCellAttrTest, AKeyWithAMissingAttributeWritesNothing)
{
    // Must run before the faults are set, because it creates an object of class 0xB62E for the
    // cell.
    SetEveryAttribute(0, 0);
    // Unset attributes answer a default made on demand; a class that cannot be made is missing.
    host_->GetFaults().FailCreateObject(ClassID(0xB6CE));  // the gradient stroke
    host_->GetFaults().FailCreateObject(ClassID(0xB62E));  // the fourth inset, set on (0, 0) only
    const Cells cells = AllCellAttributes(doc_.Owner());
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : WriteCell(cells, 0, 0))
        keys.push_back(key);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"TEGSTROKE"), 0);
    // Thirteen keys less the gradient stroke. TEINSET is still written here, since this cell holds
    // its own object for the fourth inset and needs no default.
    EXPECT_EQ(keys.size(), 12u);
    keys.clear();
    for (const auto& [key, value] : WriteCell(cells, 1, 0))
        keys.push_back(key);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"TEINSET"), 0);
    // This cell has no insets of its own, so the fourth cannot be supplied and the whole TEINSET
    // key is dropped. Without the gradient stroke as well, eleven of thirteen keys remain.
    EXPECT_EQ(keys.size(), 11u);

    host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLEATTRACCESSOR);
    // Forgets the values written above, so that an empty result can be due to the hidden interface
    // and not to known values.
    for (const auto& cell : cells)
        cell->Reset();
    EXPECT_TRUE(WriteCell(cells, 0, 0).empty()) << "no attribute interface: nothing written";
}

struct ReadCase {
    const char* what;
    std::unique_ptr<VyTableCellAttr> (*make)(VyStyle*);
    const wchar_t* value;
    // Compared in order with the cell's contents, so the entries must stand in the order in which
    // the attributes are applied.
    std::vector<std::string> applied;  // empty with throws: nothing applied
    bool throws = false;
};

// Gives the cases one function type for all attribute classes, whichever class A is, by returning
// the base pointer.
template <class A>
std::unique_ptr<VyTableCellAttr> Make(VyStyle* owner)
{
    return std::make_unique<A>(owner);
}

TEST_F(TableCellAttrTest, ReadsEachValueIntoTheCell)
{
    // Colour text decides over the UID: {blue}:#FF0000 applies the red swatch, while UID 0 is kept
    // as it is. Insets are read by position, so 1::2:3 and 1:2:3 both throw. The property key is
    // more lenient: in 1.5::3:0:9 the empty second field leaves out 0xB6E1, 3 still goes to
    // 0xB630, and 9 is taken as a UID without colour text.
    const ReadCase cases[] = {
        {"fill, UID 0 kept", Make<VyTEFillColorAttr>, L"0:#000000:100:1", {"B63D=uid0", "B63E=100", "B639=true"}},
        {"fill, exact flag", Make<VyTEFillColorAttr>, L"{red}:#FF0000:50:yes", {"B63D=uid{red}", "B63E=50", "B639=false"}},
        {"fill, UID of another colour: the swatch of the colour", Make<VyTEFillColorAttr>, L"{blue}:#FF0000:50:1",
         {"B63D=uid{red}", "B63E=50", "B639=true"}},
        {"fill, a colour without swatch is left out", Make<VyTEFillColorAttr>, L"{red}:#00FF00:50:1", {"B63E=50", "B639=true"}},
        {"priority, numeric flags", Make<VyTEPrioriyAttr>, L"1:2:3:4:2:0",
         {"B6FB=1", "B6FC=2", "B6F9=3", "B6FA=4", "B6D5=true", "B6D6=false"}},
        {"priority, a flag that is no number", Make<VyTEPrioriyAttr>, L"1:2:3:4:yes:0", {}, true},
        {"first baseline, integer then real", Make<VyTEFBaselineAttr>, L"1:4.5", {"B676=1", "B6D2=4.5"}},
        {"vertical justification, a real where an integer goes", Make<VyTEVJustificationAttr>, L"1.5:2", {}, true},
        {"inset, a letter", Make<VyTEInsetAttr>, L"3:3:x:3", {}, true},
        {"inset, an empty field", Make<VyTEInsetAttr>, L"1::2:3", {}, true},
        {"inset, one field short", Make<VyTEInsetAttr>, L"1:2:3", {}, true},
        {"inset, more fields than the layout", Make<VyTEInsetAttr>, L"1:2:3:4:5", {"B62B=1", "B62C=2", "B62D=3", "B62E=4"}},
        {"property, fields used up", Make<VyTEPropertyAttr>, L"1.5:2", {"B675=1.5", "B6E1=2"}},
        {"property, an empty field adds nothing", Make<VyTEPropertyAttr>, L"1.5::3:0:9",
         {"B675=1.5", "B630=#3", "B6DE=false", "10463=uid9"}},
        {"gradient, six reals", Make<VyTEGradientFillAttr>, L"0.25:0.5:0.125:0.75:1.5:0.333", {"B6CD=<0.25,0.5,0.125,0.75,1.5,0.333>"}},
        {"gradient, short of six", Make<VyTEGradientStokeAttr>, L"0.25:0.5:0.125", {}, true},
        {"top edge", Make<VyTETStrokeAttr>, L"0.5:1:2:{red}:#FF0000:100:0:0:#000000:90:1",
         {"B647=0.5", "B64F=(1,2)", "B64A=uid{red}", "B6AA=100", "B6BC=false", "10422=uid0", "10411=90", "10433=true"}},
        {"diagonal lines, twelve fields", Make<VyTEDiagnalsLineAttr>, L"1.25:3:4:0:#000000:40:1:{red}:#FF0000:20:0:1",
         {"B6D8=1.25", "B6D9=(3,4)", "B6DA=uid0", "B6DB=40", "B6DC=true", "10424=uid{red}", "10413=20", "10435=false", "B6D7=true"}},
        {"diagonal lines, eleven fields", Make<VyTEDiagnalsLineAttr>, L"1.25:3:4:0:#000000:40:1:{red}:#FF0000:20:0", {}, true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table for each case, since overrides left by an earlier case would appear in the
        // contents compared below.
        TableDocument target(1, 1);
        auto attribute = c.make(&target.Owner());
        // Even malformed values are accepted at this point: taking checks the key, and the fields
        // are parsed when the value is applied.
        ASSERT_TRUE(attribute->TakeFromText(attribute->GetKey(), Fill(c.value, target.Red(), target.Blue())));
        if (c.throws) {
            EXPECT_THROW(attribute->ApplyToCell(target.Table(), 0, 0), std::bad_cast);
        } else {
            EXPECT_TRUE(attribute->ApplyToCell(target.Table(), 0, 0));
        }
        // Throwing cases expect an empty cell, so a value is applied whole or not at all: 3:3:x:3
        // must not leave its first two insets behind.
        EXPECT_EQ(target.CellContents(0, 0), Fill(c.applied, target.Red(), target.Blue()));
        // Holds after an exception too, so the same value can be applied to further cells.
        EXPECT_TRUE(attribute->IsPending()) << "applying leaves the value pending";
    }
}

TEST_F(TableCellAttrTest, AWrittenCellReadsBackIntoAnotherDocument)
{
    SetEveryAttribute(0, 0);
    const Cells written = AllCellAttributes(doc_.Owner());
    const Instructions instructions = WriteCell(written, 0, 0);

    TableDocument target(1, 1, true);
    ASSERT_NE(SwatchToHexColor(doc_.Red(), target.Builder().GetDocument()), L"#FF0000")
        << "the written UID names another colour in the target";
    const Cells read = AllCellAttributes(target.Owner());
    // The break gives an instruction to the first attribute that accepts its key, as the keys of
    // the thirteen attributes differ.
    for (const auto& [key, value] : instructions)
        for (const auto& attribute : read)
            if (attribute->TakeFromText(key, value))
                break;
    for (const auto& attribute : read)
        EXPECT_TRUE(attribute->ApplyToCell(target.Table(), 0, 0)) << attribute->GetKey();

    // New attributes without known values, so each key is written even where the target cell holds
    // the same value as the source.
    const Cells rewritten = AllCellAttributes(target.Owner());
    // WriteCell is tied to doc_, so the loop is repeated here for the target's table.
    const Instructions again = [&] {
        for (const auto& cell : rewritten)
            cell->WriteCell(target.Table(), {0, 0}, sink_.Document(), sink_.Parent());
        return sink_.Take();
    }();
    // Stops the test on a difference in length, since the loop below indexes both lists with the
    // same position.
    ASSERT_EQ(again.size(), instructions.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        std::wstring expected = instructions[i].second;
        // Searching for the UID together with its colour text limits the change to the red swatch.
        // The object UID that ends TEPROPERTY has no colour text and is read back as a plain
        // number, so it is expected unchanged.
        ReplaceAll(expected, std::to_wstring(doc_.Red()) + L":#FF0000", std::to_wstring(target.Red()) + L":#FF0000");
        EXPECT_EQ(again[i].second, expected) << again[i].first;
    }
}

TEST_F(TableCellAttrTest, ApplyingWithoutValueOrInterfaceChangesNothing)
{
    VyTEInsetAttr inset(&doc_.Owner());
    const std::size_t objects = GetLiveObjectCount();
    // False means that there was no value to apply.
    EXPECT_FALSE(inset.ApplyToCell(doc_.Table(), 0, 0));
    EXPECT_EQ(GetLiveObjectCount(), objects) << "nothing pending: no host object made";

    ASSERT_TRUE(inset.TakeFromText(L"TEINSET", L"1:2:3:4"));
    // Keys are compared with case, so the lower-case spelling is refused.
    EXPECT_FALSE(inset.TakeFromText(L"teinset", L"5:5:5:5"));
    host_->GetFaults().HideInterface(kTableModelBoss, IID_ITABLECOMMANDS);
    // True although nothing reaches the cell: the result tells that a value was pending, not that
    // it was applied.
    EXPECT_TRUE(inset.ApplyToCell(doc_.Table(), 0, 0));
    EXPECT_TRUE(doc_.CellContents(0, 0).empty());

    // The base class can hold a value under a key but has no layout to apply it with. It returns
    // false where the derived inset, under the same hidden interface, returned true.
    VyTableCellAttr base(&doc_.Owner(), L"TEINSET");
    ASSERT_TRUE(base.TakeFromText(L"TEINSET", L"1:2:3:4"));
    EXPECT_FALSE(base.ApplyToCell(doc_.Table(), 0, 0));
}

TEST_F(TableCellAttrTest, AnObjectThatCannotBeMadeDropsAKeyReadByPositionOnly)
{
    // Both faults hit the third attribute of a key, so the two ways of reading can be compared on
    // the same position.
    host_->GetFaults().FailCreateObject(ClassID(0xB62D));
    host_->GetFaults().FailCreateObject(ClassID(0xB6F9));
    VyTEInsetAttr inset(&doc_.Owner());
    VyTEPrioriyAttr priority(&doc_.Owner());
    inset.TakeFromText(L"TEINSET", L"1:2:3:4");
    priority.TakeFromText(L"TEPRIORITY", L"1:2:3:4:1:1");
    // Both calls report true, so the loss of an attribute shows in the cell's contents only.
    EXPECT_TRUE(inset.ApplyToCell(doc_.Table(), 0, 0));
    EXPECT_TRUE(priority.ApplyToCell(doc_.Table(), 0, 0));
    // None of the four insets is there, although three could be made. The priority key loses
    // 0xB6F9 alone, and its fourth field still reaches 0xB6FA as 4, so the failed object used up
    // its field.
    EXPECT_EQ(doc_.CellContents(0, 0), (std::vector<std::string>{"B6FB=1", "B6FC=2", "B6FA=4", "B6D5=true", "B6D6=true"}));
}

}  // namespace table_cell_attr_test
