/*
 * Presents instance groups as six columns and hands their popup menu to ZelMenuActionGroupInst.
 * Cell text and comparison switch on the same column number, but the two date columns use separate
 * helpers: one turns the stored text into a day-month-year string for display, the other turns it
 * into a time for ordering. The stored dates are read again at each call and nothing is cached in
 * the class.
 */
#include "ui/browser/display/ZelItemDisplayInstGroup.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/VyDateUtils.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemInstanceGroup.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"

#include "ui/browser/menu/ZelMenuActionGroupInst.h"

namespace {

// Year-month-day, else day/month/year, shown as day-month-year; empty when neither reads.
juce::String InstGroupDateText(const std::string& date)
{
    // ParseDate's second argument selects the form to read, and 0 means that the text did not
    // read. For 2024-03-05 the first attempt succeeds and the cell shows 05-03-2024; for
    // 05/03/2024 the first gives 0 and the second supplies the same day.
    std::int64_t seconds = ParseDate(date, true);
    if (seconds == 0)
        seconds = ParseDate(date, false);
    // Without this test an empty or unreadable date would be formatted as time 0 and show a day in
    // 1970 or so.
    if (seconds == 0)
        return {};
    return ItemDisplayText(FormatTime(seconds, L"%d-%m-%Y"));
}

// Year-month-day only: any other text counts as time 0.
int CompareInstGroupDates(const std::string& a, const std::string& b)
{
    return CompareItemNumbers(ParseDate(a, true), ParseDate(b, true));
}

} // namespace

int ZelItemDisplayInstGroup::GetColumnCount(int) const
{
    return 6;
}

juce::String ZelItemDisplayInstGroup::GetColumnTitle(int column, int) const
{
    // Filled once, on the first call. The order has to match the case numbers in GetCellText and
    // Compare.
    static const std::array<juce::String, 6> titles{ItemDisplayWord(L"Name"),  ItemDisplayWord(L"Date Init"),
                                                    ItemDisplayWord(L"Date End"), ItemDisplayWord(L"Stage"),
                                                    ItemDisplayWord(L"Template"), ItemDisplayWord(L"ID")};
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayInstGroup::GetCellText(ZelItem* item, int column) const
{
    const auto* group = dynamic_cast<const ZelItemInstanceGroup*>(item);
    if (group == nullptr)
        return {};
    const ZelItemInstanceGroup::Data& data = group->GetData();
    switch (column)
    {
    case 0: return ItemDisplayText(group->GetName());
    case 1: return InstGroupDateText(data.wantedInitialDate);
    case 2: return InstGroupDateText(data.wantedFinalDate);
    // Shows the bare stage id, not a stage name. Compare treats it as a number too, so 9 and 10
    // are ordered by value, whereas as text 10 would come first.
    case 3: return juce::String(group->GetStageId());
    case 4: return ItemDisplayFlag(data.isTemplate);
    case 5: return juce::String(group->GetId());
    default: return {};
    }
}

int ZelItemDisplayInstGroup::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemInstanceGroup*>(a);
    const auto* second = dynamic_cast<const ZelItemInstanceGroup*>(b);
    // A null item or one of another kind makes the pair count as equal, so neither is placed
    // before the other.
    if (first == nullptr || second == nullptr)
        return 0;
    const ZelItemInstanceGroup::Data& one = first->GetData();
    const ZelItemInstanceGroup::Data& other = second->GetData();
    switch (column)
    {
    case 0: return CompareItemTexts(first->GetName(), second->GetName());
    case 1: return CompareInstGroupDates(one.wantedInitialDate, other.wantedInitialDate);
    case 2: return CompareInstGroupDates(one.wantedFinalDate, other.wantedFinalDate);
    case 3: return CompareItemNumbers(first->GetStageId(), second->GetStageId());
    case 4: return CompareItemNumbers(one.isTemplate, other.isTemplate);
    case 5: return CompareItemNumbers(first->GetId(), second->GetId());
    default: return 0;
    }
}

const std::wstring* ZelItemDisplayInstGroup::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemInstanceGroup>(item, column);
}

const juce::Path& ZelItemDisplayInstGroup::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(2);
}

int ZelItemDisplayInstGroup::GetPreferredColumn() const
{
    // The number of the Date Init column; it has to change with the column order.
    return 1;
}

bool ZelItemDisplayInstGroup::GetPreferredColumnFlag() const
{
    return true;
}

void ZelItemDisplayInstGroup::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionGroupInst>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayInstGroup::CreateMenuAction() const
{
    // A new action for each call, owned by the caller and of the same class that the other two
    // menu methods name.
    return std::make_unique<ZelMenuActionGroupInst>();
}

void ZelItemDisplayInstGroup::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionGroupInst>(commandId, items, modifiers);
}
