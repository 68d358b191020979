// The displays of editorial items, documents, libraries, adverts, tasks and users: columns, cell
// texts and comparisons per column, the advert's auxiliary-data columns, the task's font and its
// hidden sort keys, the editorial item's stage mark and its date order.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/PublicationItemsFixture.h"
#include "ui/browser/display/ZelItemDisplay.h"

namespace content_displays_test {

using namespace publication_items_test;

// Request codes under which the simulated server is given the lists behind the names and columns:
// editorial stages and types, users, and advert definitions.
constexpr int kEiStagesCode = 168;
constexpr int kEiTypesCode = 77;
constexpr int kUsersCode = 32;
constexpr int kAdDefinitionsCode = 181;

// The ids run against the names: Cerrada has the higher id but comes first alphabetically, so a
// stage column sorted by id would fail.
constexpr int kRedaccion = 21;
constexpr int kCerrada = 24;

// Advert definitions of every unit: text, integer, real and date.
constexpr int kClientDef = 61;
constexpr int kCountDef = 62;
constexpr int kPriceDef = 63;
constexpr int kDueDef = 64;

// Two items of one kind in which low must sort before high in every column. The pointers are
// borrowed: the fixture holds the items until tear-down.
struct ContentPair
{
    ZelItem* low;
    ZelItem* high;
};

// What one column must show: its title, its width, and the text of the low item of the kind's
// pair. The high item's text is only required to differ from it.
struct ContentColumnRow
{
    int kind;
    int column;
    const char* title;
    int width;
    const char* lowText;
};

// One row per column of each kind, with kinds and columns numbered as the displays number them.
// Columns 11 to 14 of kind 9 are not fixed: their titles come from the advert definitions that
// SetUp gives the server.
const std::vector<ContentColumnRow>& ContentColumnRows()
{
    static const std::vector<ContentColumnRow> rows{
        {6, 0, "Name", 0, "note 9"},
        {6, 1, "Type", 0, "Foto"},
        {6, 2, "Stage", 0, "Cerrada"},
        {6, 3, "Publication Instance", 0, "edition 9"},
        {6, 4, "Checked out layout by", 0, "ana"},
        {6, 5, "Checked out content by", 0, "carl"},
        {6, 6, "Last check in date", 0, "05/03/2024"},
        {6, 7, "Created by", 0, "eva"},
        {6, 8, "Creation date", 0, "01/02/2024"},
        {6, 9, "ID", 0, "601"},
        {6, 10, "Contents sequence", 0, "9"},
        {6, 11, "Page Indesign", 0, "9"},
        {7, 0, "Name", 165, "doc 9"},
        {7, 1, "ID", 0, "701"},
        {7, 2, "Version", 0, "9"},
        {7, 3, "Checked Out", 185, "No"},
        {8, 0, "Name", 165, "lib 9"},
        {8, 1, "ID", 0, "801"},
        {8, 2, "Version", 0, "9"},
        {8, 3, "Checked Out By", 185, "Ana"},
        {9, 0, "ID", 60, "901"},
        {9, 1, "Code", 80, "ad 9"},
        {9, 2, "Horizontal Unit", 60, "9"},
        {9, 3, "Width", 60, "9"},
        {9, 4, "Vertical Unit", 60, "9"},
        {9, 5, "Height", 60, "9"},
        {9, 6, "File", 160, "file 9"},
        {9, 7, "Observations", 300, "obs 9"},
        {9, 8, "Folio", 60, "9"},
        {9, 9, "Color", 60, "9"},
        {9, 10, "Odd Even", 60, "1"},
        {9, 11, "Cliente", 60, "acme 9"},
        {9, 12, "Cantidad", 60, "9"},
        {9, 13, "Precio", 60, "9.5"},
        {9, 14, "Vence", 60, "20240305"},
        {12, 0, "Name", 0, "task 9"},
        {12, 1, "Identity code", 0, "t-9"},
        {12, 2, "Realization (%)", 0, "9"},
        {12, 3, "Accepted", 0, "Pending"},
        {12, 4, "Assigner", 0, "ana"},
        {12, 5, "Receptor", 0, "bea"},
        {12, 6, "Wanted initial date/time", 0, "05/03/2024 10:00"},
        {12, 7, "End date/time", 0, "05/03/2024 11:00"},
        {12, 8, "Is obsolete", 0, "False"},
        {12, 9, "ID", 0, "1201"},
        {13, 0, "Name", 0, "user 9"},
        {13, 1, "ID", 0, "1301"},
    };
    return rows;
}

// Extends the publication fixture with the lists these kinds need, and with builders that write
// each value into the row field its display reads.
class ContentDisplaysTest : public PublicationItemsTest
{
protected:
    void SetUp() override
    {
        PublicationItemsTest::SetUp();
        server_.SetAnswer(kEiStagesCode, ListAnswer({ValueRow({I(kRedaccion), S(L"Redaccion"), I(0), I(1)}),
                                                     ValueRow({I(kCerrada), S(L"Cerrada"), I(0), I(2)})}));
        // As with the stages, ids and names disagree: Foto has id 4 and Texto id 1, yet Foto must
        // sort first.
        server_.SetAnswer(kEiTypesCode, config_cache_test::FlatAnswer(
                                            {ValueRow({I(1), S(L"Texto"), I(2), config_cache_test::B(true),
                                                       config_cache_test::B(false)}),
                                             ValueRow({I(4), S(L"Foto"), I(5), config_cache_test::B(false),
                                                       config_cache_test::B(true)})}));
        // The library pair stores only the user ids 5 and 6, and its Checked Out By column has to
        // show the names found here.
        server_.SetAnswer(kUsersCode, config_cache_test::FlatAnswer({UserRow(5, L"Ana"), UserRow(6, L"bea")}));
        // The second argument is the value type, 1 to 4 for text, integer, real and date. The
        // order of the definitions is the order of columns 11 to 14.
        server_.SetAnswer(kAdDefinitionsCode, ListAnswer({Definition(kClientDef, 1, L"Cliente"),
                                                          Definition(kCountDef, 2, L"Cantidad"),
                                                          Definition(kPriceDef, 3, L"Precio"),
                                                          Definition(kDueDef, 4, L"Vence")}));
    }

    // The displayed name is the last element. The texts "unused" and "login" are decoys that would
    // show up in a cell if another element were read.
    static SimValue UserRow(int id, std::wstring name)
    {
        return ValueRow({I(13), I(id), S(L"unused"), S(L"login"), S(std::move(name))});
    }

    static SimValue Definition(int id, int type, std::wstring name)
    {
        return ValueRow({I(id), I(type), S(std::move(name)), I(0), config_cache_test::B(false)});
    }

    // One value of an advert, tied to its definition by id. The type should be the definition's
    // own, and field 1 holds a decoy text that must not be displayed.
    static SimServerRow AdValue(int id, int type, std::wstring value)
    {
        return SimServerRow(4).Int(0, id).Text(1, L"unused").Text(2, std::move(value)).Int(3, type);
    }

    // An advert of the unit whose every number is `number` and whose texts end in `number`.
    ZelItem* Advert(int id, int ce, int number, const std::wstring& word, std::vector<SimServerRow> values)
    {
        // Field 13, the odd or even mark, is the one number that does not repeat the argument: it
        // is 1 for number 9 and 2 otherwise, so the low advert still sorts first.
        return Make(SimServerRow::ServerObject(9, id)
                        .Int(15, ce)
                        .Text(4, word + L" " + std::to_wstring(number))
                        .Int(5, number).Int(6, number).Int(7, number).Int(8, number)
                        .Text(9, L"file " + std::to_wstring(number))
                        .Text(14, L"obs " + std::to_wstring(number))
                        .Int(11, number).Int(12, number).Int(13, number == 9 ? 1 : 2)
                        .Rows(10, values));
    }

    // Makes a task for the font and sort key tests. A receptor of 0 means that nobody has the
    // task, and its name is then left empty too. order, key1 and key2 are the values behind the
    // hidden sort keys 11, 12 and 13.
    ZelItem* Task(int id, std::wstring name, int receptor, int order = 0, int key1 = 0, int key2 = 0)
    {
        return Make(SimServerRow::ServerObject(12, id).Text(7, std::move(name)).Int(4, receptor)
                        .Text(18, receptor != 0 ? L"bea" : L"").Int(28, order).Int(14, key1).Int(15, key2));
    }

    // Low and high items of every kind: texts pair "x 9" with "X 10" (natural order, no case),
    // numbers 9 with 10; the editorial item's stage names run against their ids.
    std::map<int, ContentPair> Pairs()
    {
        std::map<int, ContentPair> pairs;
        pairs[6] = {Ei(601, 9, L"note 9", 4, kCerrada, L"edition 9", L"ana", L"carl", "2024-03-05 10:00:00", L"eva",
                       "2024-02-01 00:00:00"),
                    Ei(602, 10, L"Note 10", 1, kRedaccion, L"Edition 10", L"Bea", L"Dora", "2024-03-06 10:00:00",
                       L"Fred", "2024-02-02 00:00:00")};
        // The flag in field 7 shows as No for the low document and Yes for the high one, and No
        // has to sort first.
        pairs[7] = {Make(SimServerRow::ServerObject(7, 701).Text(5, L"doc 9").Int(6, 9).Bool(7, false)),
                    Make(SimServerRow::ServerObject(7, 702).Text(5, L"Doc 10").Int(6, 10).Bool(7, true))};
        pairs[8] = {Make(SimServerRow::ServerObject(8, 801).Text(5, L"lib 9").Int(6, 9).Int(7, 5)),
                    Make(SimServerRow::ServerObject(8, 802).Text(5, L"Lib 10").Int(6, 10).Int(7, 6))};
        // The values show that each definition column compares by its type: as text 10 would come
        // before 9 and 11 before 9.5, but as numbers they follow. The dates are written year
        // first, from 20240305 to 20240401.
        pairs[9] = {Advert(901, kCE, 9, L"ad",
                           {AdValue(kClientDef, 1, L"acme 9"), AdValue(kCountDef, 2, L"9"),
                            AdValue(kPriceDef, 3, L"9.5"), AdValue(kDueDef, 4, L"20240305")}),
                    Advert(902, kCE, 10, L"Ad",
                           {AdValue(kClientDef, 1, L"Acme 10"), AdValue(kCountDef, 2, L"10"),
                            AdValue(kPriceDef, 3, L"11"), AdValue(kDueDef, 4, L"20240401")})};
        // The acceptance -1 shows as Pending and 0 as Rejected, in that order. The initial times
        // fall on the same day, half an hour apart, so that column has to compare the time as well
        // as the date.
        pairs[12] = {TaskPair(1201, 9, L"task 9", L"t-9", -1, L"ana", "2024-03-05 10:00:00", "2024-03-05 11:00:00", 0),
                     TaskPair(1202, 10, L"Task 10", L"T-10", 0, L"Bob", "2024-03-05 10:30:00", "2024-03-06 11:00:00",
                              1)};
        pairs[13] = {Make(SimServerRow::ServerObject(13, 1301).Text(4, L"user 9")),
                     Make(SimServerRow::ServerObject(13, 1302).Text(4, L"User 10"))};
        return pairs;
    }

    // number fills both the contents sequence and the page column. The remaining arguments are
    // mostly strings in a fixed order, so take care when adding a call.
    ZelItem* Ei(int id, int number, std::wstring name, int type, int stage, std::wstring instance,
                std::wstring layoutBy, std::wstring contentBy, std::string checkin, std::wstring creator,
                std::string created)
    {
        return Make(SimServerRow::ServerObject(6, id)
                        .Int(11, kCE).Text(8, std::move(name)).Int(3, type).Int(4, stage).Int(5, 0x336699)
                        .Text(14, std::move(instance)).Text(16, std::move(layoutBy)).Text(35, std::move(contentBy))
                        .DateTime(18, std::move(checkin)).Text(17, std::move(creator)).DateTime(19, std::move(created))
                        .Int(24, number).Int(37, number));
    }

    // Both tasks carry the receptor id 6 but different names, bea and Carl. The Receptor column
    // must therefore take its text from the row, since looking up the id would give bea twice.
    ZelItem* TaskPair(int id, int number, std::wstring name, std::wstring code, int acceptance,
                      std::wstring assigner, std::string initial, std::string end, int obsolete)
    {
        return Make(SimServerRow::ServerObject(12, id)
                        .Text(7, std::move(name)).Text(29, std::move(code)).Int(13, number).Int(26, acceptance)
                        .Int(6, 7).Text(17, std::move(assigner)).Int(4, 6).Text(18, number == 9 ? L"bea" : L"Carl")
                        .DateTime(9, std::move(initial)).DateTime(10, std::move(end)).Bool(25, obsolete != 0));
    }
};

// Runs the whole table against the pairs: title, width, text, and the comparison in both
// directions and with itself. It then checks the index past the last column and items of a foreign
// kind.
TEST_F(ContentDisplaysTest, EveryColumnHasItsTitleWidthTextAndOrder)
{
    const std::map<int, ContentPair> pairs = Pairs();
    // Kind 9 has 15 columns: 11 fixed ones and the 4 advert definitions of the unit.
    const std::map<int, int> columnCounts{{6, 12}, {7, 4}, {8, 4}, {9, 15}, {12, 10}, {13, 2}};
    std::map<int, int> columnsSeen;
    for (const ContentColumnRow& row : ContentColumnRows()) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << ", column " << row.column);
        ZelItemDisplay* display = GetItemDisplay(row.kind);
        ASSERT_NE(display, nullptr);
        const ContentPair& pair = pairs.at(row.kind);
        EXPECT_EQ(display->GetColumnCount(kCE), columnCounts.at(row.kind));
        EXPECT_EQ(display->GetColumnTitle(row.column, kCE), juce::String(row.title));
        EXPECT_EQ(display->GetColumnWidth(row.column, kCE), row.width);
        // The expected text is read as UTF-8, because a juce::String made straight from a char
        // pointer expects plain ASCII.
        EXPECT_EQ(display->GetCellText(pair.low, row.column), juce::String(juce::CharPointer_UTF8(row.lowText)));
        // If both items showed the same text, the order checked below would say little about the
        // column.
        EXPECT_NE(display->GetCellText(pair.high, row.column), display->GetCellText(pair.low, row.column));
        // The results must be exactly -1, 1 and 0; a value with merely the right sign would fail.
        EXPECT_EQ(display->Compare(pair.low, pair.high, row.column), -1);
        EXPECT_EQ(display->Compare(pair.high, pair.low, row.column), 1);
        EXPECT_EQ(display->Compare(pair.low, pair.low, row.column), 0);
        ++columnsSeen[row.kind];
    }
    // Counts the rows met per kind, so a column added to a display and its count but not to the
    // table is reported here.
    EXPECT_EQ(columnsSeen, columnCounts) << "the table covers every column";

    // count is the index just past the last column, where title and text must be empty.
    for (const auto& [kind, count] : columnCounts) {
        ZelItemDisplay* display = GetItemDisplay(kind);
        EXPECT_TRUE(display->GetColumnTitle(count, kCE).isEmpty()) << kind;
        EXPECT_TRUE(display->GetCellText(pairs.at(kind).low, count).isEmpty()) << kind;
        // Another kind's item: no text, no order.
        ZelItem* foreign = pairs.at(kind == 13 ? 6 : 13).low;
        for (int column = 0; column < count; ++column) {
            EXPECT_TRUE(display->GetCellText(foreign, column).isEmpty()) << kind << "/" << column;
            EXPECT_EQ(display->Compare(pairs.at(kind).low, foreign, column), 0) << kind << "/" << column;
        }
    }
    // The loop fixed only the low item's wording, so the other wordings of these yes or no and
    // acceptance columns are checked here.
    EXPECT_EQ(GetItemDisplay(7)->GetCellText(pairs.at(7).high, 3), juce::String("Yes"));
    EXPECT_EQ(GetItemDisplay(12)->GetCellText(pairs.at(12).high, 3), juce::String("Rejected"));
    EXPECT_EQ(GetItemDisplay(12)->GetCellText(pairs.at(12).high, 8), juce::String("True"));
}

TEST_F(ContentDisplaysTest, EditorialItemMarksItsStageAndSortsByCreationDateTime)
{
    const std::map<int, ContentPair> pairs = Pairs();
    ZelItemDisplay* display = GetItemDisplay(6);
    // Only the stage column, 2, carries a mark. Its colour is the row's 0x336699 made fully
    // opaque.
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(display->GetCellMarkColour(pairs.at(6).low, column),
                  column == 2 ? juce::Colour(0xff336699u) : juce::Colours::transparentBlack)
            << column;

    // Creation times within one day order by time; an unreadable or missing date counts as 0.
    ZelItem* morning = Ei(611, 1, L"a", 1, kRedaccion, L"", L"", L"", "", L"", "2024-02-01 08:00:00");
    ZelItem* evening = Ei(612, 1, L"a", 1, kRedaccion, L"", L"", L"", "", L"", "2024-02-01 20:00:00");
    // "soon" is not a date and must sort as 0, ahead of any real one.
    ZelItem* unreadable = Ei(613, 1, L"a", 1, kRedaccion, L"", L"", L"", "", L"", "soon");
    ZelItem* missing = Make(SimServerRow::ServerObject(6, 614).Int(11, kCE));
    // The cell shows only the day, so both texts are equal and the order in the next line can come
    // only from the time.
    EXPECT_EQ(display->GetCellText(morning, 8), display->GetCellText(evening, 8));
    EXPECT_EQ(display->Compare(morning, evening, 8), -1);
    EXPECT_EQ(display->Compare(unreadable, morning, 8), -1);
    // An unreadable date and an absent one are equal, since both count as 0.
    EXPECT_EQ(display->Compare(unreadable, missing, 8), 0);
    EXPECT_TRUE(display->GetCellText(missing, 8).isEmpty());
}

TEST_F(ContentDisplaysTest, AdvertDefinitionColumnsCompareOnlyWithinOneUnitAndWithValues)
{
    const std::map<int, ContentPair> pairs = Pairs();
    ZelItemDisplay* display = GetItemDisplay(9);
    // The server answers the same definitions whichever unit asks, so the columns exist for this
    // unit too and only the unit differs.
    constexpr int kOtherCE = 4;
    // The values lie above those of both paired adverts, so any real comparison would give -1 or
    // 1. A 0 can then only come from the difference in unit.
    ZelItem* foreignUnit = Advert(903, kOtherCE, 9, L"ad",
                                  {AdValue(kClientDef, 1, L"zzz"), AdValue(kCountDef, 2, L"99"),
                                   AdValue(kPriceDef, 3, L"99"), AdValue(kDueDef, 4, L"20990101")});
    ZelItem* withoutValues = Advert(904, kCE, 9, L"ad", {});
    for (int column = 11; column < 15; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(display->Compare(pairs.at(9).low, foreignUnit, column), 0) << "another unit";
        EXPECT_EQ(display->Compare(foreignUnit, pairs.at(9).high, column), 0) << "another unit";
        // An advert without a value is neither before nor after the others: the comparison gives 0
        // and does not treat the gap as a lowest value.
        EXPECT_EQ(display->Compare(withoutValues, pairs.at(9).high, column), 0) << "no value";
        EXPECT_TRUE(display->GetCellText(withoutValues, column).isEmpty());
    }
    // The fixed columns compare adverts of any unit.
    EXPECT_EQ(display->Compare(foreignUnit, pairs.at(9).high, 1), -1);
    // Column 15 is one past the last and still answers 60, so the width, unlike the title, says
    // nothing about whether a column exists.
    EXPECT_EQ(display->GetColumnWidth(15, kCE), 60);
}

// Covers two things the column table leaves out: the font of a task without a receptor, and the
// sort keys 11 to 13, which lie beyond the ten visible columns and can be reached only through
// Compare.
TEST_F(ContentDisplaysTest, TasksNobodyHasAreItalicAndHiddenKeysOrderTheList)
{
    ZelItemDisplay* display = GetItemDisplay(12);
    ZelItem* unassigned = Task(1210, L"open", 0);
    ZelItem* assigned = Task(1211, L"given", 5);
    // The font goes by the task and not by the column, so a whole row is italic or none of it is.
    for (int column = 0; column < 10; ++column) {
        const juce::Font font = display->GetCellFont(unassigned, column);
        EXPECT_TRUE(font.isItalic()) << column;
        // Tasks use height 12, while the base display answers 14.
        EXPECT_FLOAT_EQ(font.getHeight(), 12.0f) << column;
        EXPECT_FALSE(display->GetCellFont(assigned, column).isItalic()) << column;
    }

    // Key 11: values below 1 sort as they are, others as 2147483647 minus the value.
    struct KeyRow
    {
        int column;
        int a;
        int b;
        int expected;
    };
    // For key 11, 1 becomes 2147483646 and 2147483646 becomes 1, so positive values sort in
    // reverse, while 0 and -5 stay as they are and come first. The row for key 13 spans nearly the
    // whole int range, where subtracting one value from the other would overflow and could give
    // the wrong sign.
    const std::vector<KeyRow> rows{
        {11, 0, 1, -1},          {11, 0, 2147483646, -1}, {11, 1, 2147483646, 1}, {11, -5, 0, -1},
        {11, 7, 7, 0},           {12, 3, 10, -1},         {12, 10, 3, 1},         {13, -2147483647, 2147483647, -1},
        {13, 4, 4, 0},           {10, 1, 2, 0},           {14, 1, 2, 0},
    };
    // Each row takes two new ids, so the eleven rows use 1220 to 1241 and never meet an item made
    // earlier.
    int id = 1220;
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "key " << row.column << ": " << row.a << " against " << row.b);
        // Puts the value into the one field that belongs to the row's key and leaves the others at
        // 0, so no other key can influence the result.
        const auto values = [&row](int v) {
            return std::array<int, 3>{row.column == 11 ? v : 0, row.column == 12 ? v : 0, row.column == 13 ? v : 0};
        };
        const auto a = values(row.a);
        const auto b = values(row.b);
        ZelItem* first = Task(id++, L"x", 5, a[0], a[1], a[2]);
        ZelItem* second = Task(id++, L"x", 5, b[0], b[1], b[2]);
        EXPECT_EQ(display->Compare(first, second, row.column), row.expected);
    }
}

} // namespace content_displays_test
