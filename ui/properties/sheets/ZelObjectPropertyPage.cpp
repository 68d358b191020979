/*
 * Lists a page's properties and decides which of them the user may change. GetItemProperties reads
 * the page's data and asks IsEditable for the flag of each row it adds itself, so the rules sit in
 * one place and a new row needs only a key. IsEditable starts from the base class's answer and can
 * only narrow it. The stage depends on two more sources: the unit's transition tables give the
 * stages on offer, and the page's server record can block a change altogether.
 */
#include "ui/properties/sheets/ZelObjectPropertyPage.h"

#include <algorithm>
#include <string_view>

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelPrivileges.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "ui/browser/ZelItemPage.h"

namespace
{
constexpr int kPageKind = 5;
constexpr int kPageChannelsPrivilege = 1093;
constexpr int kPageStagePrivilege = 104;
// Elements of the page's record that, when set, block stage changes.
constexpr int kStageBlockElements[] = {14, 33};

// Values of the page's document and of the server: never edited here.
constexpr std::string_view kPageReadOnlyKeys[] = {"Page.DocId",
                                                  "Page.NumPagDoc",
                                                  "Page.LayoutCheckedoutBy",
                                                  "Page.ContentCheckedoutBy",
                                                  "Page.LastCheckinDate",
                                                  "Page.InDesignNumber",
                                                  "Page.PDFValid",
                                                  "Page.DocumentName"};

// Tests only the class of the item, not its kind; the callers compare the kind themselves. A null
// item gives null.
const ZelItemPage* AsPageItem(const ZelItem* item)
{
    return dynamic_cast<const ZelItemPage*>(item);
}

bool IsPageStageBlocked(const ZelItemPage& page)
{
    const SOBase* object = page.GetServerObject();
    // A page without a server object, or whose object has no row, counts as not blocked; the stage
    // privilege alone then decides.
    const vys__array* row = object != nullptr ? object->GetRow() : nullptr;
    if (row == nullptr)
        return false;
    // One non-zero element is enough: 0 in element 14 and 5 in element 33 blocks the stage.
    return std::any_of(std::begin(kStageBlockElements), std::end(kStageBlockElements),
                       [row](int element) { return row->GetInt(element) != 0; });
}

// The page stages of the page's unit that its table lets the page move to from its current stage
// (the current stage included), by stage order.
ZelProperty::Choices PageNextStageChoices(const ZelItemPage& page)
{
    ZelCEManager& units = ZelCEManager::GetInstance();
    const int current = page.GetData().stageId;
    // A unit can have several transition tables. A stage is offered when at least one of them
    // accepts the move, so a unit without tables offers no stage.
    const std::vector<ZelValidNextStageData>& tables = units.GetValidNextPageStages(page.GetCEId());
    std::vector<ZelPageStageData> offered;
    for (const auto& [id, stage] : units.GetPageStages(page.GetCEId())) {
        // From current stage 3, the candidate 7 is tested as the pair {3, 7}. The current stage
        // gets no special treatment: it is offered when a table accepts {3, 3}.
        const ZelValidNextStageData::NextStage move{current, id};
        if (std::any_of(tables.begin(), tables.end(),
                        [&move](const ZelValidNextStageData& table) { return table.IsValidTransition(move); }))
            offered.push_back(stage);
    }
    // The stable sort keeps stages that compare equal in the order they were collected, so the
    // list does not shuffle between calls.
    std::stable_sort(offered.begin(), offered.end(), PageStageOrderLess);
    ZelProperty::Choices choices;
    for (const ZelPageStageData& stage : offered)
        ZelProperty::AddPropertyChoice(choices, stage.GetId(), stage.GetName());
    return choices;
}
} // namespace

ZelObjectPropertyPage::ZelObjectPropertyPage() = default;

ZelObjectPropertyPage::~ZelObjectPropertyPage() = default;

int ZelObjectPropertyPage::GetKind() const
{
    return kPageKind;
}

std::wstring ZelObjectPropertyPage::GetTitle() const
{
    return Translate(L"Page");
}

void ZelObjectPropertyPage::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const ZelItemPage* page = AsPageItem(item);
    // The cast has already shown that the item is not null, so its kind can be read here.
    if (page == nullptr || item->GetKind() != GetKind())
        return;
    AddCommonProperties(properties, *page);

    const ZelItemPage::Data& data = page->GetData();
    // Asks the sheet's own rule with the same key the row gets, so the flag shown agrees with a
    // later IsEditable call for that key as long as the page and privileges are unchanged.
    const auto editable = [&](const char* key) { return IsEditable(key, page); };
    // Rows are inline unless the caller says otherwise; of the rows added here only the
    // observations pass false.
    const auto addText = [&](const wchar_t* label, const char* key, const std::wstring& value, bool isInline = true) {
        properties.emplace_back(ZelProperty::TextType, Translate(label), key, editable(key), value, isInline, false);
    };
    const auto addInteger = [&](const wchar_t* label, const char* key, int value) {
        properties.emplace_back(ZelProperty::IntegerType, Translate(label), key, editable(key), value, true, false);
    };
    const auto addDecimal = [&](const wchar_t* label, const char* key, double value) {
        properties.emplace_back(ZelProperty::DecimalType, Translate(label), key, editable(key), value, true, false);
    };
    // The choices are taken by value and moved on, so a caller that has built a named list hands
    // it over with std::move and must not use it afterwards.
    const auto addList = [&](ZelProperty::Choices choices, const wchar_t* label, const char* key, int value) {
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(label), key, editable(key), value,
                                true, false);
    };

    addText(L"Document Name", "Page.DocumentName", data.sheetDocumentName);
    // A unit id of 0 means there are no unit settings to consult. With a unit, the template row
    // appears only if the unit is of type one, and the stage list comes from its tables.
    if (page->GetCEId() != 0) {
        if (ZelCEManager::GetInstance().IsCETypeOne(page->GetCEId()))
            addText(L"Template", "Page.Template", data.templateName);
        addList(PageNextStageChoices(*page), L"Stage", "Page.Stage", data.stageId);
    } else {
        addText(L"Template", "Page.Template", std::wstring());
        // Without a unit no stages can be looked up, so the list gets a single blank choice with
        // value 0. The page's stage id is still passed as the value.
        ZelProperty::Choices placeholder;
        ZelProperty::AddPropertyChoice(placeholder, 0, L" ");
        addList(std::move(placeholder), L"Stage", "Page.Stage", data.stageId);
    }

    addText(L"Folio data", "Page.Folio", data.folio);
    addInteger(L"Zel number", "Page.NumFolio", data.systemPageNumber);
    addInteger(L"InDesign number", "Page.InDesignNumber", data.hostPageNumber);
    // The data holds a number; anything but 0 is shown as true.
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"PDF Valid"), "Page.PDFValid",
                            editable("Page.PDFValid"), data.pdfValid != 0, true, false);
    // The choice values are the ink counts themselves, 1 and 4, not positions in the list. A page
    // with 2 inks would match neither choice.
    ZelProperty::Choices inks;
    ZelProperty::AddPropertyChoice(inks, 1, Translate(L"B/N"));
    ZelProperty::AddPropertyChoice(inks, 4, Translate(L"Color"));
    addList(std::move(inks), L"Number of inks", "Page.NumInks", data.inkCount);
    addInteger(L"Columns", "Page.HModules", data.columns);
    addInteger(L"Rows", "Page.VModules", data.rows);
    addDecimal(L"H. gutter", "Page.HGutter", data.horizontalGutter);
    addDecimal(L"V. gutter", "Page.VGutter", data.verticalGutter);
    addInteger(L"Pages in doc", "Page.NumPagDoc", data.documentPageNumber);
    addInteger(L"Doc ID", "Page.DocId", data.documentId);
    addText(L"Layout checked out by", "Page.LayoutCheckedoutBy", data.layoutCheckedOutBy);
    addText(L"Content checked out by", "Page.ContentCheckedoutBy", data.contentCheckedOutBy);
    properties.emplace_back(ZelProperty::DateType, Translate(L"Last check in date"), "Page.LastCheckinDate",
                            editable("Page.LastCheckinDate"), data.lastCheckinDate, true, false);
    addText(L"Observations", "Page.Observations", page->GetObservations(), false);
}

bool ZelObjectPropertyPage::IsEditable(const std::string& key, const ZelItem* item) const
{
    // The base answer comes first and a refusal is final: no rule below can make a key editable
    // again.
    const bool allowed = ZelObjectProperty::IsEditable(key, item);
    if (!allowed)
        return false;
    const ZelItemPage* page = AsPageItem(item);
    // For an item that is not a page, the base answer stands.
    if (page == nullptr || item->GetKind() != GetKind())
        return allowed;
    // These keys are refused whatever privileges the user has, so the test comes before the
    // privilege checks.
    if (std::find(std::begin(kPageReadOnlyKeys), std::end(kPageReadOnlyKeys), key) != std::end(kPageReadOnlyKeys))
        return false;
    const int group = page->GetData().sheetPrivilegeGroupId;
    // In a unit of type one the template is shown but cannot be changed. In other units the key is
    // editable, though GetItemProperties adds no row for it when the unit id is not 0.
    if (key == "Page.Template")
        return !ZelCEManager::GetInstance().IsCETypeOne(page->GetCEId());
    if (key == "Page.Stage") {
        // The privilege is asked for the page's present stage, so the same user may be able to
        // move a page out of one stage and not out of another. The blocking elements are looked at
        // only if the privilege is granted.
        const bool stageAllowed = ZelPrivileges::GetInstance().HasStagePrivilege(
            kPageStagePrivilege, page->GetData().stageId, page->GetCEId(), group);
        return stageAllowed && !IsPageStageBlocked(*page);
    }
    // Channel keys are recognised by a helper that needs the page as well as the key, so they are
    // tested after the fixed keys. They need their own privilege in the page's unit and group.
    if (IsChannelKey(key, *page))
        return ZelPrivileges::GetInstance().HasPrivilege(kPageChannelsPrivilege, page->GetCEId(), group);
    return allowed;
}
