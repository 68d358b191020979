/*
 * Presents page items in a list: titles, widths, cell texts, sort order, stage colour and
 * progress, and moves pages by drag and drop. The column index ties the parts together, so the
 * title table and the switches for text and comparison have to agree on it. Items arrive as the
 * base type and are cast on each call; one that is not a page gets an empty or neutral answer. A
 * drag is named by its description, accepted by the target list and then turned into a server
 * command, whose update group carries the new order back to the browser.
 */
#include "ui/browser/display/ZelItemDisplayPage.h"

#include <algorithm>
#include <array>

#include "common/VyDateUtils.h"
#include "session/ZelCEManager.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCModifyPageOrder.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/display/ZelStageBar.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/browser/menu/ZelMenuActionPage.h"

namespace {

struct PageColumn
{
    // Holds the untranslated wording; GetColumnTitle passes it through ItemDisplayWord before it
    // is shown.
    const wchar_t* title;
    int width;
};

// The position of an entry is its column index, which GetCellText and Compare repeat as case
// numbers. With fewer than 14 entries the array would still compile, leaving a null title and
// width 0 at the end.
constexpr std::array<PageColumn, 14> kPageColumns{{
    {L"Zel number", 50},
    {L"Folio", 50},
    {L"InDesign number", 80},
    {L"Parent", 200},
    {L"PDF Valid", 60},
    {L"Publication instance", 250},
    {L"Document Name", 200},
    {L"Layout checked out by", 150},
    {L"Content checked out by", 150},
    {L"Stage", 150},
    {L"Document version", 100},
    {L"ID Template", 50},
    {L"Date of last check in", 160},
    {L"ID", 50},
}};

// Index of "Stage" in kPageColumns; it has to move together with that entry, or the colour mark
// lands on another column.
constexpr int kPageStageColumn = 9;

juce::String PageStageName(const ZelItemPage& page)
{
    // The stage id is looked up together with the page's CE id, so the same number may carry
    // another name in another unit.
    return ItemDisplayText(ZelCEManager::GetInstance().GetPageStageName(page.GetCEId(), page.GetData().stageId));
}

// Compares pointers, not ids: a second object standing for the same page would not be found.
bool IsAmongPages(const std::vector<ZelItem*>& pages, const ZelItem* item)
{
    return std::find(pages.begin(), pages.end(), item) != pages.end();
}

bool AreAllPages(const std::vector<ZelItem*>& items)
{
    // An empty list passes this test, which is why ItemsDropped checks for emptiness itself. A
    // null entry fails the cast and makes the answer false.
    return std::all_of(items.begin(), items.end(),
                       [](const ZelItem* item) { return dynamic_cast<const ZelItemPage*>(item) != nullptr; });
}

} // namespace

int ZelItemDisplayPage::GetColumnCount(int) const
{
    return static_cast<int>(kPageColumns.size());
}

juce::String ZelItemDisplayPage::GetColumnTitle(int column, int) const
{
    // Filled on the first call and kept until the program ends, so the words are translated once
    // rather than at every repaint.
    static const std::array<juce::String, kPageColumns.size()> titles = [] {
        std::array<juce::String, kPageColumns.size()> translated;
        for (std::size_t i = 0; i < kPageColumns.size(); ++i)
            translated[i] = ItemDisplayWord(kPageColumns[i].title);
        return translated;
    }();
    return ItemDisplayColumnTitle(titles, column);
}

int ZelItemDisplayPage::GetColumnWidth(int column, int) const
{
    // The range is tested before the cast to size_t, where -1 would turn into a huge index. Column
    // 14 is the first one past the end and gets width 0.
    if (column < 0 || column >= GetColumnCount(0))
        return 0;
    return kPageColumns[static_cast<std::size_t>(column)].width;
}

juce::String ZelItemDisplayPage::GetCellText(ZelItem* item, int column) const
{
    const auto* page = dynamic_cast<const ZelItemPage*>(item);
    if (page == nullptr)
        return {};
    const ZelItemPage::Data& data = page->GetData();
    switch (column)
    {
    case 0: return juce::String(data.systemPageNumber);
    case 1: return ItemDisplayText(data.folio);
    case 2: return juce::String(data.hostPageNumber);
    case 3: return ItemDisplayText(page->GetParentName());
    case 4: return ItemDisplayFlag(data.pdfValid != 0);
    case 5: return ItemDisplayText(data.pubInstanceName);
    case 6: return ItemDisplayText(data.listedDocumentName);
    case 7: return ItemDisplayText(data.layoutCheckedOutBy);
    case 8: return ItemDisplayText(data.contentCheckedOutBy);
    case 9: return PageStageName(*page);
    case 10: return ItemDisplayText(page->GetDocumentVersionText());
    case 11: return juce::String(data.templateId);
    case 12: return ItemDisplayText(FormatServerDateTime(data.lastCheckinDate, L"%d/%m/%Y"));
    case 13: return juce::String(page->GetId());
    default: return {};
    }
}

// Compares the underlying values where the shown text would sort badly: as text, page "10" would
// come before "9". Items that are not pages and unknown columns count as equal.
int ZelItemDisplayPage::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemPage*>(a);
    const auto* second = dynamic_cast<const ZelItemPage*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    const ZelItemPage::Data& one = first->GetData();
    const ZelItemPage::Data& other = second->GetData();
    switch (column)
    {
    case 0: return CompareItemNumbers(one.systemPageNumber, other.systemPageNumber);
    case 1: return CompareItemTexts(one.folio, other.folio);
    case 2: return CompareItemNumbers(one.hostPageNumber, other.hostPageNumber);
    case 3: return CompareItemTexts(first->GetParentName(), second->GetParentName());
    // Reduced to true or false first, so that values such as 1 and 2, which show the same flag,
    // also sort as equal.
    case 4: return CompareItemNumbers(one.pdfValid != 0, other.pdfValid != 0);
    case 5: return CompareItemTexts(one.pubInstanceName, other.pubInstanceName);
    case 6:
        return CompareItemTexts(one.listedDocumentName, other.listedDocumentName);
    case 7:
        return CompareItemTexts(one.layoutCheckedOutBy, other.layoutCheckedOutBy);
    case 8:
        return CompareItemTexts(one.contentCheckedOutBy, other.contentCheckedOutBy);
    // Sorts by the stage's name as shown, not by its id, so the result does not follow the order
    // of the stages.
    case 9: return CompareItemTexts(PageStageName(*first), PageStageName(*second));
    case 10:
        return CompareItemTexts(first->GetDocumentVersionText(),
                                second->GetDocumentVersionText());
    case 11: return CompareItemNumbers(one.templateId, other.templateId);
    // Uses the parsed dates because the cell text starts with the day: as text, 02/01/2024 would
    // come before 31/12/2023.
    case 12: return CompareItemNumbers(ParseServerDateTime(one.lastCheckinDate), ParseServerDateTime(other.lastCheckinDate));
    case 13: return CompareItemNumbers(first->GetId(), second->GetId());
    default: return 0;
    }
}

juce::Colour ZelItemDisplayPage::GetCellMarkColour(ZelItem* item, int column) const
{
    const auto* page = dynamic_cast<const ZelItemPage*>(item);
    if (page == nullptr || column != kPageStageColumn)
        return ZelItemDisplay::GetCellMarkColour(item, column);
    // Keeps the lower 24 bits and forces full opacity: 0x00336699 becomes 0xff336699. Without the
    // alpha bits the mark would be fully transparent.
    return juce::Colour(0xff000000u | (static_cast<juce::uint32>(page->GetData().stageColour) & 0x00ffffffu));
}

const juce::Path& ZelItemDisplayPage::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(5);
}

int ZelItemDisplayPage::ColumnIdToIndex(int columnId) const
{
    // Ids 1 to 14 become indexes 0 to 13. Id 0, which JUCE tables use for "no column", also gives
    // 0 instead of -1.
    return columnId == 0 ? 0 : columnId - 1;
}

void ZelItemDisplayPage::PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const
{
    const auto* page = dynamic_cast<const ZelItemPage*>(item);
    if (page == nullptr)
        return;
    const ZelStageBar::Stages stages = ZelStageBar::FromCEManager(page->GetCEId());
    // The clamped stage serves both the final-stage test and the bar colour, so the percentage and
    // the bar always speak of the same stage.
    const int stage = stages.clamp(page->GetData().stageId);
    const bool done = stage == stages.finalStage;
    g.setColour(done ? juce::Colours::green : juce::Colours::red);
    g.setFont(juce::Font(15.0f));
    g.drawText(juce::String(done ? 100 : 0) + "%", x, y, 40, height, juce::Justification::centredRight, false);
    // The percentage takes 40 pixels and a gap of 4, so the bar starts at 44 and needs a width of
    // at least 45. A width of 100 leaves a bar of 56 pixels.
    if (width < 45)
        return;
    g.setColour(stages.colour(stage));
    g.fillRect(x + 44, y, width - 44, height);
}

bool ZelItemDisplayPage::HasProgress() const
{
    return true;
}

void ZelItemDisplayPage::ItemsDropped(VyItemsList&, const juce::DragAndDropTarget::SourceDetails&,
                                      const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after)
{
    // Only pages are put in a page order.
    if (movedItems.empty() || !AreAllPages(movedItems))
        return;
    // A neighbour that moves along leaves no place to move to.
    if (before != nullptr && IsAmongPages(movedItems, before))
        before = nullptr;
    // If pages 4 and 5 are dropped on the line between 5 and 6, page 5 is discarded as a neighbour
    // and 6 alone fixes the place.
    if (after != nullptr && IsAmongPages(movedItems, after))
        after = nullptr;
    // Reached with no neighbour when, for example, pages 4 and 5 are dropped between themselves;
    // the order would not change, so the user is not asked.
    if (before == nullptr && after == nullptr)
        return;
    // Any answer other than 1 ends the move before a command is built.
    if (AskYesNo(3, ItemDisplayWord(L"Zel"), ItemDisplayWord(L"Do you want to move the pages?")) != 1)
        return;

    ZelServerCall call;
    SCModifyPageOrder command;
    // The ids go out in the order of movedItems, which is the order the pages are to have
    // afterwards.
    for (const ZelItem* page : movedItems)
        command.AddIntParam2(page->GetId());
    // A missing neighbour leaves its parameter unset, as when the drop is at one end of the list.
    if (before != nullptr)
        command.SetIntParam0(before->GetId());
    if (after != nullptr)
        command.SetIntParam1(after->GetId());
    // The new order is shown only through the server's update group; after a failed call nothing
    // is changed here.
    if (call.Execute(command))
        ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
}

// The three menu methods have to name the same menu class; changing one alone would show one menu
// and run the commands of another.
void ZelItemDisplayPage::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPage>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayPage::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPage>();
}

void ZelItemDisplayPage::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPage>(commandId, items, modifiers);
}

// Dragging and reordering

namespace {

constexpr int kPageDragKind = 5;
constexpr int kPageDragSortColumn = 0;
constexpr int kPageDragPrivilege = 35;
// Written into the drag by GetDragDescription and matched by IsInterestedInDrag, so both have to
// use this one constant.
const char* const kPageDragDescription = "page_VyItemsList";

} // namespace

juce::String ZelItemDisplayPage::GetDragDescription(VyItemsList& list) const
{
    return ItemDragDescription(list, kPageDragDescription, kPageDragKind);
}

bool ZelItemDisplayPage::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                            VyItemsList& target) const
{
    return AcceptReorderDrag(details, target, kPageDragKind, kPageDragDescription);
}

bool ZelItemDisplayPage::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    // Emptiness is ruled out here because front() on an empty vector is undefined.
    if (sortColumn != kPageDragSortColumn || selected.empty())
        return false;
    // The first selected item answers for the whole selection; whether the others are pages is
    // tested later, in ItemsDropped.
    const auto* page = dynamic_cast<const ZelItemPage*>(selected.front());
    return page != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kPageDragPrivilege, page->GetCEId(),
                                                        page->GetData().listPrivilegeGroupId);
}
