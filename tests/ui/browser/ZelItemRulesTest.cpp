// The computed readers and fill rules of the item kinds, case by case.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/ZelItemPubInstance.h"
#include "ui/browser/ZelItemPublicity.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/ZelItemSketch.h"
#include "ui/browser/ZelItemTask.h"

namespace item_rules_test {

// Sends a row down the path a server answer takes: array, SOBase, item. CreateFromServerObject
// returns an item with a reference for its caller, and Adopt takes that one over without adding
// another, so the item is given up when the returned ZelItemRef goes.
ZelItemRef MakeItem(const SimServerRow& row)
{
    // Held in a local so that the pointer from get() stays valid while the item is being filled.
    const auto array = row.ToArray();
    return ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false));
}

// A cast to a reference throws std::bad_cast when the item is of another kind, so a wrong kind
// fails the test at once. The result is usable only while the ZelItemRef keeps the item alive.
template <class Kind>
const Kind& As(const ZelItemRef& item)
{
    return dynamic_cast<const Kind&>(*item.Get());
}

// All channels share the flag and the values 30 and 40, so two rows with the same id differ by
// name alone.
SimServerRow Channel(int id, const wchar_t* name)
{
    return SimServerRow(5).Int(0, id).Text(1, name).Bool(2, true).Int(3, 30).Int(4, 40);
}

TEST(ZelItemRules, TheFirstChannelRowOfAnIdWins)
{
    // Id 3 comes twice with id 7 between, so three rows must leave two entries, and the later
    // "second" must not overwrite "first".
    const ZelItemRef item = MakeItem(SimServerRow::ServerObject(6, 1).Rows(
        28, {Channel(3, L"first"), Channel(7, L"seven"), Channel(3, L"second")}));
    const auto& channels = item->GetChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels.at(3).name, L"first");
    EXPECT_EQ(channels.at(3).flag, 1);
    EXPECT_EQ(channels.at(3).value3, 30);
    EXPECT_EQ(channels.at(3).value4, 40);
    EXPECT_EQ(channels.at(7).name, L"seven");
}

TEST(ZelItemRules, KindNamesAndAsPage)
{
    // A kind without a name gives an empty string, not an error.
    EXPECT_EQ(ZelItem::GetKindNameForKind(11), L"");
    EXPECT_EQ(ZelItem::GetKindNameForKind(4), L"");
    EXPECT_EQ(ZelItem::GetKindNameForKind(5), L"Page");
    const ZelItemRef page = MakeItem(SimServerRow::ServerObject(5, 2));
    const ZelItemRef user = MakeItem(SimServerRow::ServerObject(13, 2));
    EXPECT_EQ(ZelItem::AsPage(page.Get()), page.Get());
    EXPECT_EQ(ZelItem::AsPage(user.Get()), nullptr);
    EXPECT_EQ(ZelItem::AsPage(nullptr), nullptr);
}

TEST(ZelItemRules, PageFieldsConvertedOnFill)
{
    struct Case
    {
        int stageColour, expectedColour, hGutter;
        double expectedGutter;
    };
    // A stage colour of 0 is replaced by white, while any other value such as 0x00FF00 passes
    // through. The gutter is divided by 1000 as a floating-point number: 2500 becomes 2.5, where
    // integer division would give 2.
    for (const Case& c : {Case{0, 0xFFFFFF, 2500, 2.5}, Case{0x00FF00, 0x00FF00, 0, 0.0}}) {
        const ZelItemRef page = MakeItem(
            SimServerRow::ServerObject(5, 3).Int(16, 12).Text(18, L"server name").Int(31, c.stageColour).Int(24, c.hGutter));
        // A page is named by the number in column 16. The text in column 18 is sent as well, to
        // show that it does not win.
        EXPECT_EQ(page->GetName(), L"12");
        EXPECT_EQ(As<ZelItemPage>(page).GetData().stageColour, c.expectedColour);
        EXPECT_EQ(As<ZelItemPage>(page).GetData().horizontalGutter, c.expectedGutter);
    }
    // 258 is 0x102 and only its low byte counts, which leaves 2.
    const ZelItemRef instance = MakeItem(SimServerRow::ServerObject(3, 3).Int(31, 258));
    EXPECT_EQ(As<ZelItemPubInstance>(instance).GetData().folioSource, 2);
}

ZelItemPublicity::Field MakeField(int type, const wchar_t* value)
{
    ZelItemPublicity::Field field;
    field.type = type;
    field.value = value;
    return field;
}

TEST(ZelItemRules, CustomFieldCompare)
{
    struct Case
    {
        int type;
        const wchar_t* mine;
        const wchar_t* theirs;
        int expected;
    };
    // Expected results are seen from the first value: -1 when it sorts before the second, 1 when
    // after. Decimals are compared by their whole difference, so 1.2 - 2.1 = -0.9 counts as equal
    // and 3 - 1.5 = 1.5 gives 1. For the number types an unreadable first value gives 0, but an
    // unreadable second one leaves the sign of the first. In the 32-bit case the true difference
    // is 4294967295, which would wrap to -1 and turn the order round.
    const Case cases[] = {
        {3, L"1.2", L"2.1", 0},              // less than 1 apart
        {3, L"3", L"1.5", 1},
        {3, L"1.5", L"3", -1},
        {3, L"x", L"3", 0},                  // this value unreadable
        {3, L"-2.5", L"x", -1},              // only the other unreadable: this value
        {3, L"1e300", L"-1e300", 1},         // the difference does not fit any integer
        {2, L"10", L"9", 1},
        {5, L" 9 ", L"10", -1},
        {8, L"2147483647", L"-2147483648", 1}, // overflows in 32 bits
        {2, L"1.0", L"1", 0},                // not an integer
        {2, L"7", L"seven", 1},
        {1, L"item9", L"item10", -1},        // natural order
        {6, L"Item10", L"item9", 1},         // ignoring case
        {1, L"same", L"SAME", 0},
        {4, L"19010101", L"20380101", -1},   // 137 years apart
        {4, L"20380101", L"19010101", 1},
        {4, L"20200101", L"20200101", 0},
        {4, L"garbage", L"19700102", -1},    // unreadable counts as time 0
        {7, L"1", L"2", 0},                  // any other type
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeField(c.type, c.mine).Compare(MakeField(c.type, c.theirs)), c.expected)
            << c.type << " " << testing::PrintToString(std::wstring(c.mine)) << " "
            << testing::PrintToString(std::wstring(c.theirs));
    // Both types read these texts as integers and 1 is below 2, so the 0 can only come from the
    // differing types.
    EXPECT_EQ(MakeField(2, L"1").Compare(MakeField(5, L"2")), 0) << "types differ";
}

TEST(ZelItemRules, CustomFieldLookUpByIdTakesTheFirst)
{
    const auto field = [](int id, const wchar_t* value) {
        return SimServerRow(4).Int(0, id).Text(1, L"name").Text(2, value).Int(3, 1);
    };
    // Both fields carry id 5, so the lookups must stop at the first match and return "a".
    const ZelItemRef ad = MakeItem(SimServerRow::ServerObject(9, 4).Rows(10, {field(5, L"a"), field(5, L"b")}));
    ZelItemPublicity::Field out;
    EXPECT_TRUE(As<ZelItemPublicity>(ad).GetField(5, out));
    EXPECT_EQ(out.value, L"a");
    EXPECT_FALSE(As<ZelItemPublicity>(ad).GetField(6, out));
    // GetAuxValue answers a missing id with an empty string, so only GetField's return value tells
    // a missing field from an empty one.
    EXPECT_EQ(As<ZelItemPublicity>(ad).GetAuxValue(5), L"a");
    EXPECT_EQ(As<ZelItemPublicity>(ad).GetAuxValue(6), L"");
}

TEST(ZelItemRules, FileExtension)
{
    // The extension follows the last dot of the last path component, and a dot that starts the
    // name does not count. A stream suffix goes first: "a/b.png:stream.txt" is read as "b.png" and
    // gives "png". The colon of a drive such as "C:" must not be taken for such a suffix.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"photo.JPG", L"JPG"}, {L"archive.tar.gz", L"gz"}, {L".profile", L""}, {L"README", L""},
        {L"name.", L""},        {L"", L""},                 {L".", L""},        {L"..", L""},
        {L".x", L""},           {L"x", L""},                {L"x.", L""},       {L"dir.d/file", L""},
        {L"C:\\dir.d\\pic.tif", L"tif"}, {L"a/b.png:stream.txt", L"png"}, {L"x..y", L"y"},
    };
    for (const auto& [name, extension] : cases) {
        const ZelItemRef binary = MakeItem(SimServerRow::ServerObject(16, 5).Text(5, name));
        EXPECT_EQ(As<ZelItemBinary>(binary).GetFileExtension(), extension) << testing::PrintToString(std::wstring(name));
    }
}

TEST(ZelItemRules, SketchModulePairsAreSortedPerPageInOrderOfFirstAppearance)
{
    // The two lists are paired by position, and what the longer one has left over is dropped: {5,
    // 1} with {3, 3, 9} gives (5, 3) and (1, 3).
    const auto geometry = [](int page, std::vector<int> firsts, std::vector<int> seconds) {
        return SimServerRow(3).Int(0, page).Ints(1, firsts).Ints(2, seconds);
    };
    const ZelItemRef sketch = MakeItem(SimServerRow::ServerObject(18, 6).Rows(
        6, {geometry(2, {5, 1}, {3, 3, 9}), geometry(7, {1}, {1}), geometry(2, {4}, {1})}));
    const auto& pages = As<ZelItemSketch>(sketch).GetModuleManager().GetPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetPageNumber(), 2);
    // Both rows of page 2 are merged before sorting, by the second number and then by the first.
    // Sorting by the first number would put (1, 3) ahead of (4, 1).
    EXPECT_EQ(pages[0]->GetModules(), (std::vector<std::pair<int, int>>{{4, 1}, {1, 3}, {5, 3}}));
    EXPECT_EQ(pages[1]->GetPageNumber(), 7);

    // Every fill starts the pages afresh.
    ZelItem::ReleaseAll({ZelItem::CreateFromServerObject(
        *SOBase::CreateFromRow(SimServerRow::ServerObject(18, 6).ToArray().get()), false)});
    // Creating kind 18 with id 6 again refills the item that sketch still holds, which is why the
    // change shows through the old reference.
    EXPECT_TRUE(As<ZelItemSketch>(sketch).GetModuleManager().GetPages().empty());
}

TEST(ZelItemRules, TaskReceptorAndAssignerNames)
{
    struct Case
    {
        int receptorId, altReceptorId, assignerId;
        const wchar_t* receptor;
        const wchar_t* assigner;
    };
    // The ids decide which text is used, since all three texts are sent each time. A receptor id
    // of 4 wins over the alternative 7, the alternative serves only when the receptor id is 0, and
    // with both at 0 the name is empty.
    for (const Case& c : {Case{4, 7, 1, L"receptor", L"assigner"}, Case{0, 7, 0, L"alternative", L""},
                          Case{0, 0, 0, L"", L""}}) {
        const ZelItemRef task = MakeItem(SimServerRow::ServerObject(12, 7)
                                             .Int(4, c.receptorId)
                                             .Int(5, c.altReceptorId)
                                             .Int(6, c.assignerId)
                                             .Text(16, L"alternative")
                                             .Text(17, L"assigner")
                                             .Text(18, L"receptor"));
        EXPECT_EQ(As<ZelItemTask>(task).GetReceptorName(), c.receptor);
        EXPECT_EQ(As<ZelItemTask>(task).GetAssignerName(), c.assigner);
    }
}

} // namespace item_rules_test
