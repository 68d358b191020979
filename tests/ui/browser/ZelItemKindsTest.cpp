// The item kinds: every field read from its element, overwritten by a second fill, untouched by a
// row of another kind; the kept server row.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "common/ItemKindNames.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelItemDepartment.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/ZelItemInstanceGroup.h"
#include "ui/browser/ZelItemLibrary.h"
#include "ui/browser/ZelItemObjFunc.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/ZelItemPubInstance.h"
#include "ui/browser/ZelItemPublication.h"
#include "ui/browser/ZelItemPublicity.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/ZelItemSketch.h"
#include "ui/browser/ZelItemTask.h"
#include "ui/browser/ZelItemUser.h"

namespace item_kinds_test {

using Read = std::variant<long long, double, std::wstring, std::string>;

// How an element is written into the row and what the item is expected to make of it, per fill.
enum class Type
{
    Int,      // 100 x fill + index
    Colour,   // as Int (never 0)
    Bool,     // true on the first fill, false on the second
    Text,     // "e<index>-<fill>"
    Date,     // a date on the first fill, a date-time on the second, kept as text
    Real,     // 100 x fill + index + 0.5
    Milli,    // sent as (100 x fill + index) x 10, read divided by 1000
    Byte,     // sent as 256 x 3 + 10 x fill + index, the low byte kept
    Ids,      // rows whose element 0 is 100 x fill + index and that + 1
    Stages,   // one row: stage 100 x fill + index, count fill
    Channels, // one channel row with id 100 x fill + index
    Aux,      // one auxiliary-data row holding fill at 0
    Parent,   // a nested publication with id 7000 + fill
    Fields,   // one custom-field row: id 100 x fill + index, type 2, value "<fill>"
};

// One position in a server row together with the way to read it back from the item. Two entries of
// a case may share an index, such as a data field and the accessor that returns it; they then need
// the same type, because both are written to that position.
struct Element
{
    int index;
    Type type;
    std::function<Read(const ZelItem&)> read;
};

// Gives each index and fill its own number while indexes stay below 100: element 5 is 105 on the
// first fill and 205 on the second. A field read from a neighbouring element, or left over from
// the first fill, therefore shows up as a wrong number.
int Number(int index, int fill)
{
    return 100 * fill + index;
}

// Writes the element in the form the server would send it. Expected holds the matching answer for
// each type, so a change to one of the two switches needs the same change in the other.
void Put(SimServerRow& row, const Element& element, int fill)
{
    const int i = element.index;
    const int n = Number(i, fill);
    switch (element.type) {
    case Type::Int:
    case Type::Colour: row.Int(i, n); break;
    // Going from true to false on the second fill catches a field that is set by a true value but
    // not cleared by a false one.
    case Type::Bool: row.Bool(i, fill == 1); break;
    case Type::Text: row.Text(i, L"e" + std::to_wstring(i) + L"-" + std::to_wstring(fill)); break;
    case Type::Date:
        // The index stands in for the day or the seconds without padding, so element 8 sends
        // "2021-01-8". That is enough here, because the values are compared as text and Expected
        // builds the same strings.
        fill == 1 ? row.Date(i, "2021-01-" + std::to_string(i)) : row.DateTime(i, "2022-02-02T10:00:" + std::to_string(i));
        break;
    case Type::Real: row.Double(i, n + 0.5); break;
    // Every half is exact in binary, so element 30 sends 130.5 and can be compared with plain
    // equality.
    case Type::Milli: row.Int(i, n * 10); break;
    // The multiple of 256 vanishes when only the low byte is kept: element 31 sends 809 on the
    // first fill and must read 41, then 819 and 51. A field that kept the whole number would fail.
    case Type::Byte: row.Int(i, 256 * 3 + 10 * fill + i); break;
    // Element 30 gets rows with ids 130 and 131 on the first fill, then 230 and 231. Ids that were
    // added to the old set instead of replacing it would make four, which FirstOfPair rejects.
    case Type::Ids: row.Rows(i, {SimServerRow(1).Int(0, n), SimServerRow(1).Int(0, n + 1)}); break;
    case Type::Stages: row.Rows(i, {SimServerRow(2).Int(0, n).Int(1, fill)}); break;
    case Type::Channels: row.Rows(i, {SimServerRow(5).Int(0, n).Text(1, L"c").Bool(2, true)}); break;
    case Type::Aux: row.Rows(i, {SimServerRow(3).Int(0, fill)}); break;
    // The nested row is a complete publication of kind 1, and its id differs per fill, so the
    // second fill must also replace the parent.
    case Type::Parent: row.Row(i, SimServerRow::ServerObject(1, 7000 + fill, 8).Text(4, L"parent")); break;
    case Type::Fields:
        row.Rows(i, {SimServerRow(4).Int(0, n).Text(1, L"f").Text(2, std::to_wstring(fill)).Int(3, 2)});
        break;
    }
}

// The value the element's reader must return after the given fill. Variants compare equal only if
// they hold the same alternative, so the type returned here matters as much as the value: whole
// numbers are long long, texts wide strings and dates narrow strings.
Read Expected(const Element& element, int fill)
{
    const int i = element.index;
    const int n = Number(i, fill);
    switch (element.type) {
    case Type::Int:
    case Type::Colour:
    case Type::Ids:
    case Type::Stages:
    case Type::Channels:
    // The list types share the plain number because their readers reduce the list to the id of its
    // first entry.
    case Type::Fields: return static_cast<long long>(n);
    case Type::Bool: return static_cast<long long>(fill == 1);
    case Type::Text: return L"e" + std::to_wstring(i) + L"-" + std::to_wstring(fill);
    case Type::Date:
        return fill == 1 ? "2021-01-" + std::to_string(i) : "2022-02-02T10:00:" + std::to_string(i);
    case Type::Real: return n + 0.5;
    // Element 24 is sent as 1240 on the first fill and must read 1.24, which is 124 divided by
    // 100.
    case Type::Milli: return n / 100.0;
    case Type::Byte: return static_cast<long long>(10 * fill + i);
    case Type::Aux: return static_cast<long long>(fill);
    case Type::Parent: return static_cast<long long>(7000 + fill);
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return {};
}

// Turns a field of whatever type into the variant. Strings and doubles keep their type; the rest,
// such as bool, int or a single byte, becomes long long to match Expected. A float field would
// also take that branch and lose its fraction.
template <class Value>
Read R(const Value& value)
{
    if constexpr (std::is_same_v<Value, std::wstring> || std::is_same_v<Value, std::string> ||
                  std::is_same_v<Value, double>)
        return value;
    else
        return static_cast<long long>(value);
}

// The first of a set of ids, checked to be followed by the next one.
Read FirstOfPair(const std::set<int>& ids)
{
    // The size is tested first, so an empty set is never dereferenced. The text returned for a bad
    // set can't equal the expected number, so the comparison fails with a readable value instead
    // of a crash; the other list readers report trouble in the same way.
    if (ids.size() != 2 || *ids.rbegin() != *ids.begin() + 1)
        return L"bad id set";
    return static_cast<long long>(*ids.begin());
}

// Demanding exactly one stage also shows whether the second fill replaced the list or appended to
// it.
Read FirstStage(const std::vector<ZelItem::PageStageInfo>& stages)
{
    return stages.size() == 1 ? Read(static_cast<long long>(stages[0].stageId)) : Read(L"bad stages");
}

// Adopt takes over the reference that GetParent returns, so it is released when this function
// ends. An item without a parent gives a text, which fails the comparison.
Read ParentId(const ZelItem& item)
{
    ZelItemRef parent = ZelItemRef::Adopt(item.GetParent());
    return parent ? Read(static_cast<long long>(parent->GetId())) : Read(L"no parent");
}

// The channels are keyed by id, so the key of the single entry is the number that was sent.
Read FirstChannel(const ZelItem& item)
{
    const auto& channels = item.GetChannels();
    return channels.size() == 1 ? Read(static_cast<long long>(channels.begin()->first)) : Read(L"bad channels");
}

// The checks run from the outside in: the array, its single entry, then the row within that entry.
// Only after them is element 0 read, which holds the fill number itself, 1 or 2.
Read AuxMark(const ZelItem& item)
{
    const vys__array* aux = item.GetAuxData();
    if (aux == nullptr || aux->__sizeitem != 1 || aux->GetArray(0) == nullptr)
        return L"bad aux";
    return static_cast<long long>(aux->GetArray(0)->GetInt(0));
}

// Casting to a reference throws std::bad_cast if the item is of another class, so a wrong class
// fails the test instead of being read as the wrong data. The result refers into the item and is
// valid only while the item lives.
template <class Kind>
const typename Kind::Data& D(const ZelItem& item)
{
    return dynamic_cast<const Kind&>(item).GetData();
}

// Builds an element that reads one member of the kind's data and passes it through R, so the
// member may have any type R can convert. Kind and field are pasted into the lambda, which
// therefore needs no capture.
#define FIELD(index, type, Kind, field) \
    Element { index, Type::type, [](const ZelItem& i) { return R(D<Kind>(i).field); } }
// For values that are not plain data members. The expression sees the item as i and does not go
// through R, so whole numbers must be cast to long long where the macro is used.
#define READER(index, type, expression) \
    Element { index, Type::type, [](const ZelItem& i) { return Read(expression); } }
// The shortcuts below cover properties that several kinds have at different positions, which is
// why each still takes an index: the name is element 4 of a publication but element 8 of an
// information entity.
#define NAME(index) READER(index, Text, i.GetName())
#define OBSERVATIONS(index) READER(index, Text, i.GetObservations())
#define CE(index) READER(index, Int, static_cast<long long>(i.GetCEId()))
#define AUX(index) READER(index, Aux, AuxMark(i))
#define CHANNELS(index) READER(index, Channels, FirstChannel(i))
#define PARENT(index) READER(index, Parent, ParentId(i))

struct KindCase
{
    int kind;
    std::wstring kindName; // untranslated (no catalogue in tests)
    std::vector<Element> elements;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const KindCase& kindCase, std::ostream* out)
{
    *out << "kind " << kindCase.kind;
}

// The table that drives the parameterised test: for each kind, the elements the item must read and
// where each value must end up. A newly read element is covered by adding one entry to its kind.
std::vector<KindCase> KindCases()
{
    using Pub = ZelItemPublication;
    using Group = ZelItemInstanceGroup;
    using Inst = ZelItemPubInstance;
    using Func = ZelItemObjFunc;
    using Page = ZelItemPage;
    using Ei = ZelItemEi;
    using Doc = ZelItemDocument;
    using Lib = ZelItemLibrary;
    using Ad = ZelItemPublicity;
    using Task = ZelItemTask;
    using Bin = ZelItemBinary;
    // Positions read twice check an accessor against its field. For a page, element 16 holds 116
    // on the first fill, and both systemPageNumber and the number parsed from GetName must give
    // 116. Kind 4 has no fixed name here, because its kind name comes from element 31 of the row.
    return {
        {1, L"Publication",
         {NAME(4), CE(3), FIELD(6, Text, Pub, docStylesName), FIELD(7, Text, Pub, shortName)}},
        {2, L"Instance group",
         {NAME(5), CE(4), PARENT(14), FIELD(9, Bool, Group, isTemplate), FIELD(6, Int, Group, stageId),
          FIELD(8, Date, Group, wantedInitialDate), FIELD(11, Date, Group, wantedFinalDate),
          FIELD(3, Int, Group, privilegeGroupId), FIELD(15, Int, Group, copyNumber),
          FIELD(16, Bool, Group, manualNumeration), FIELD(18, Text, Group, docStylesName),
          READER(16, Bool, static_cast<long long>(dynamic_cast<const Group&>(i).IsManualNumeration()))}},
        {3, L"Publication instance",
         {NAME(4), OBSERVATIONS(2), AUX(16), CHANNELS(27), CE(9), PARENT(28), FIELD(5, Int, Inst, stageId),
          FIELD(8, Int, Inst, privilegeGroupId), FIELD(10, Text, Inst, identityCode), FIELD(13, Int, Inst, schemaId),
          FIELD(17, Int, Inst, flatPlanType), FIELD(18, Int, Inst, docNameGenerator),
          FIELD(19, Int, Inst, pdfNameGenerator), FIELD(20, Int, Inst, pageInfoGenerator),
          FIELD(22, Text, Inst, docStylesName),
          FIELD(24, Date, Inst, closedDate), FIELD(25, Int, Inst, closedBy), FIELD(26, Bool, Inst, trackChanges),
          FIELD(29, Bool, Inst, notifyPublicity), FIELD(30, Real, Inst, price), FIELD(31, Byte, Inst, folioSource),
          FIELD(33, Bool, Inst, lastPageBeforeFirst), FIELD(34, Int, Inst, dummyLayoutId),
          READER(23, Stages, FirstStage(D<Inst>(i).pageStages))}},
        {4, L"",
         {NAME(8), OBSERVATIONS(2), AUX(25), CHANNELS(30), CE(12), PARENT(24), FIELD(3, Int, Func, typeId),
          FIELD(10, Int, Func, colour), FIELD(9, Int, Func, listPrivilegeGroupId), FIELD(5, Int, Func, stageId),
          FIELD(11, Int, Func, sheetPrivilegeGroupId), FIELD(17, Int, Func, classId), FIELD(18, Int, Func, schemaId),
          FIELD(20, Int, Func, contentsSequence), FIELD(29, Bool, Func, trackChanges), FIELD(33, Int, Func, iconFlag),
          FIELD(21, Text, Func, pubInstanceName), FIELD(31, Text, Func, typeName),
          READER(31, Text, i.GetKindName()), FIELD(27, Text, Func, docStylesName),
          READER(28, Stages, FirstStage(D<Func>(i).pageStages))}},
        {5, L"Page",
         {OBSERVATIONS(2), AUX(37), CHANNELS(38), CE(12), PARENT(32), FIELD(16, Int, Page, systemPageNumber),
          READER(16, Int, static_cast<long long>(std::stoi(i.GetName()))), FIELD(17, Int, Page, inkCount),
          FIELD(7, Int, Page, documentId), FIELD(8, Int, Page, documentVersion),
          READER(8, Int, static_cast<long long>(std::stoi(dynamic_cast<const Page&>(i).GetDocumentVersionText()))),
          FIELD(19, Int, Page, documentPageNumber), FIELD(22, Int, Page, columns), FIELD(23, Int, Page, rows),
          FIELD(20, Int, Page, templateId), FIELD(24, Milli, Page, horizontalGutter),
          FIELD(25, Milli, Page, verticalGutter), FIELD(3, Int, Page, stageId), FIELD(31, Colour, Page, stageColour),
          FIELD(13, Date, Page, lastCheckinDate), FIELD(5, Int, Page, listPrivilegeGroupId),
          FIELD(11, Int, Page, sheetPrivilegeGroupId), FIELD(26, Text, Page, pubInstanceName),
          FIELD(27, Text, Page, listedDocumentName), FIELD(28, Text, Page, layoutCheckedOutBy),
          FIELD(34, Text, Page, contentCheckedOutBy), FIELD(29, Text, Page, folio), FIELD(21, Text, Page, templateName),
          FIELD(44, Text, Page, sheetDocumentName), FIELD(35, Int, Page, hostPageNumber),
          FIELD(36, Bool, Page, pdfValid), READER(30, Ids, FirstOfPair(D<Page>(i).objFuncIds)),
          FIELD(42, Int, Page, columnCode)}},
        {6, L"Information entity",
         {NAME(8), OBSERVATIONS(2), AUX(27), CHANNELS(28), CE(11), FIELD(3, Int, Ei, typeId), FIELD(4, Int, Ei, stageId),
          FIELD(7, Int, Ei, listPrivilegeGroupId), FIELD(10, Int, Ei, sheetPrivilegeGroupId),
          FIELD(12, Int, Ei, contentFlag), FIELD(18, Date, Ei, lastCheckinDate), FIELD(19, Date, Ei, creationDate),
          FIELD(14, Text, Ei, pubInstanceName), FIELD(16, Text, Ei, layoutCheckedOutBy), FIELD(17, Text, Ei, createdBy),
          FIELD(22, Int, Ei, schemaId), FIELD(24, Int, Ei, contentsSequence), FIELD(26, Bool, Ei, isTemplate),
          FIELD(5, Colour, Ei, stageColour), READER(25, Ids, FirstOfPair(D<Ei>(i).objFuncIds)),
          FIELD(35, Text, Ei, contentCheckedOutBy), FIELD(37, Int, Ei, hostPageNumber),
          READER(12, Int, static_cast<long long>(dynamic_cast<const Ei&>(i).GetContentFlag()))}},
        {7, L"Document",
         {NAME(5), AUX(8), FIELD(6, Int, Doc, version), FIELD(7, Bool, Doc, checkedOut), FIELD(9, Text, Doc, fileName)}},
        {8, L"Library", {NAME(5), AUX(8), FIELD(6, Int, Lib, version), FIELD(7, Int, Lib, checkedOutBy)}},
        {9, L"Advertisement",
         {OBSERVATIONS(14), CE(15), FIELD(4, Text, Ad, codeText), FIELD(5, Int, Ad, horizontalUnit),
          FIELD(6, Int, Ad, width), FIELD(7, Int, Ad, verticalUnit), FIELD(8, Int, Ad, height),
          FIELD(9, Text, Ad, file), FIELD(11, Int, Ad, folio), FIELD(12, Int, Ad, colour), FIELD(13, Int, Ad, oddEven),
          READER(13, Int, static_cast<long long>(dynamic_cast<const Ad&>(i).GetOddEven())),
          READER(10, Fields, D<Ad>(i).fields.size() == 1 ? Read(static_cast<long long>(D<Ad>(i).fields[0].id))
                                                        : Read(L"bad fields"))}},
        {12, L"Task",
         {NAME(7), OBSERVATIONS(2), FIELD(4, Int, Task, receptorId), FIELD(5, Int, Task, altReceptorId),
          FIELD(6, Int, Task, assignerId), FIELD(9, Date, Task, wantedInitialDate),
          FIELD(10, Date, Task, wantedFinalDate), FIELD(11, Date, Task, initialDate), FIELD(12, Date, Task, finalDate),
          FIELD(19, Date, Task, assignationDate), FIELD(20, Date, Task, receptionDate),
          FIELD(21, Date, Task, receptionConfirmationDate), FIELD(22, Date, Task, acceptanceDate),
          FIELD(16, Text, Task, altReceptorName), FIELD(17, Text, Task, assignerName),
          FIELD(18, Text, Task, receptorName), READER(18, Text, dynamic_cast<const Task&>(i).GetReceptorName()),
          READER(17, Text, dynamic_cast<const Task&>(i).GetAssignerName()), FIELD(13, Int, Task, realizationPercent),
          FIELD(14, Int, Task, sortKey1), FIELD(15, Int, Task, sortKey2), FIELD(23, Text, Task, nameExtension),
          FIELD(24, Int, Task, generatorId), FIELD(25, Bool, Task, obsolete), FIELD(26, Int, Task, acceptance),
          FIELD(28, Int, Task, orderValue), FIELD(29, Text, Task, identityCode)}},
        {13, L"User", {NAME(4), FIELD(3, Text, ZelItemUser, login)}},
        {14, L"Department", {NAME(3)}},
        {16, L"Binaries",
         {NAME(3), AUX(7), FIELD(8, Text, Bin, checkedOutBy), FIELD(5, Text, Bin, fileName),
          FIELD(9, Text, Bin, thumbnailFileName), FIELD(10, Text, Bin, previewFileName), FIELD(14, Int, Bin, stageId),
          FIELD(15, Int, Bin, fileTypeId)}},
        {18, L"Sketch",
         {NAME(3), READER(4, Int, static_cast<long long>(dynamic_cast<const ZelItemSketch&>(i).GetOwnerId())),
          READER(5, Text, dynamic_cast<const ZelItemSketch&>(i).GetOwnerName())}},
    };
}

#undef FIELD
#undef READER
#undef NAME
#undef OBSERVATIONS
#undef CE
#undef AUX
#undef CHANNELS
#undef PARENT

// The id stays 42 for both fills, so the second row describes the same object with new values. The
// caller owns the array and must keep it while an object made from its bare pointer is in use.
std::unique_ptr<vys__array> KindRow(const KindCase& kindCase, int fill)
{
    SimServerRow row = SimServerRow::ServerObject(kindCase.kind, 42);
    // Where two entries share an index, the second write repeats the first with the same value.
    for (const Element& element : kindCase.elements)
        Put(row, element, fill);
    return row.ToArray();
}

// Uses EXPECT and not ASSERT, so one run lists all the wrong elements of a kind, each with its
// index and fill.
void ExpectFill(const ZelItem& item, const KindCase& kindCase, int fill)
{
    for (const Element& element : kindCase.elements)
        EXPECT_EQ(element.read(item), Expected(element, fill))
            << "kind " << kindCase.kind << ", element " << element.index << ", fill " << fill;
}

class ZelItemKindsTest : public testing::TestWithParam<KindCase>
{
};

// Runs one item through three rows in order: the first fill creates it, the second must overwrite
// what the first left, and a row of another kind must leave the second fill standing.
TEST_P(ZelItemKindsTest, EveryFieldComesFromItsElementAndEveryFillOverwritesIt)
{
    const KindCase& kindCase = GetParam();
    const auto first = KindRow(kindCase, 1);
    const auto object = SOBase::CreateFromRow(first.get());
    ASSERT_NE(object, nullptr);
    // Adopt takes over the reference that creation returns, so the item is released at the end of
    // the test, also when an assertion leaves early.
    ZelItemRef item = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*object, false));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetKind(), kindCase.kind);
    EXPECT_EQ(item->GetId(), 42);
    EXPECT_EQ(item->GetKindKey(), ItemKindNames.at(kindCase.kind));
    // Kind 4 takes its name from the row, so there is no constant to compare; its reader for
    // element 31 checks GetKindName on both fills instead.
    if (kindCase.kind != 4)
        EXPECT_EQ(item->GetKindName(), kindCase.kindName);
    ExpectFill(*item, kindCase, 1);

    // The kept copy answers for the row, not for the caller's row, which may go.
    const SOBase* kept = item->GetServerObject();
    ASSERT_NE(kept, nullptr);
    // A different row pointer shows that the item holds its own copy and does not refer to the
    // array this test owns.
    EXPECT_NE(kept->GetRow(), first.get());
    EXPECT_EQ(kept->GetIntField1(), 42);

    const auto second = KindRow(kindCase, 2);
    // The object made from the row is a temporary that is gone after this statement, so the checks
    // that follow also show that the item kept nothing that depends on it.
    item->UpdateFromServerObject(*SOBase::CreateFromRow(second.get()));
    ExpectFill(*item, kindCase, 2);

    // A row of another kind (and another id) changes nothing.
    const int otherKind = kindCase.kind == 13 ? 14 : 13;
    // Elements 3 and 4 are filled because users and departments read their texts there, so a row
    // accepted by mistake would carry usable values. Kind 13 gets a row of kind 14, as its own
    // kind would count as a real update.
    const auto foreign = SimServerRow::ServerObject(otherKind, 77).Text(3, L"foreign").Text(4, L"foreign").ToArray();
    item->UpdateFromServerObject(*SOBase::CreateFromRow(foreign.get()));
    EXPECT_EQ(item->GetId(), 42);
    ExpectFill(*item, kindCase, 2);
    // The kept row must be unchanged as well, not just the fields; its element 0 is the kind. It
    // is asked for again because the pointer in kept was taken before the two updates.
    EXPECT_EQ(item->GetServerObject()->GetIntField0(), kindCase.kind);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ZelItemKindsTest, testing::ValuesIn(KindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             // GoogleTest requires suffixes that are unique and made of letters,
                             // digits or underscores. The kind number meets this as long as each
                             // kind has one case in the table.
                             return "Kind" + std::to_string(info.param.kind);
                         });

// Elements 31, 33 and 34 are not in the table for kind 6, so the kept row is the way to reach them
// here. The object made from the row is gone once the item exists, so these answers come from the
// item's own copy.
TEST(ZelItemKinds, TheKeptRowAnswersThePositionalReadersOfElementsNotKeptAsFields)
{
    const auto row = SimServerRow::ServerObject(6, 8).Int(31, 310).Int(33, 330).Int(34, 340).ToArray();
    ZelItemRef item = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    ASSERT_TRUE(item);
    const SOBase* kept = item->GetServerObject();
    EXPECT_EQ(kept->GetIntField31(), 310);
    EXPECT_EQ(kept->GetIntField33(), 330);
    EXPECT_EQ(kept->GetIntField34(), 340);
}

// The parameterised test compares GetKindKey with this same table, so a changed entry would pass
// there. Writing the text out pins the key itself, which differs from the displayed name
// "Information entity".
TEST(ZelItemKinds, KindSixIsKeyedEi)
{
    EXPECT_EQ(ItemKindNames.at(6), "Ei");
}

} // namespace item_kinds_test
