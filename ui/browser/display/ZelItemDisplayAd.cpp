/*
 * Presents adverts as a row of fixed columns followed by columns that depend on the configuration
 * unit. Titles, cell texts and comparisons handle the fixed columns by number and turn a later
 * column into an index into the unit's auxiliary-data definitions. These are fetched from
 * ZelCEManager on each call, so no copy is kept here to go stale. The popup menu and its commands
 * go through the base class's templates with ZelMenuActionPublicity as the action.
 */
#include "ui/browser/display/ZelItemDisplayAd.h"

#include <array>
#include <cstddef>
#include <optional>

#include "session/ZelCEManager.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemPublicity.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionPublicity.h"

namespace {

// Columns 0 to 10 are fixed and column 11 is definition 0. The titles array takes its size from
// this number, but the switches in GetCellText and Compare do not, so a new fixed column has to be
// added to them as well.
constexpr int kAdFixedColumns = 11;

// The id of auxiliary-data definition `index` of the unit; none past the last.
std::optional<int> AdDefinitionId(int ceId, int index)
{
    const std::vector<ZelDefAuxData>& definitions = ZelCEManager::GetInstance().GetDefAuxDataPublicity(ceId);
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    // With three definitions, indexes 0 to 2 have an id and 3 has none.
    if (index < 0 || static_cast<std::size_t>(index) >= definitions.size())
        return std::nullopt;
    return definitions[static_cast<std::size_t>(index)].GetId();
}

} // namespace

int ZelItemDisplayAd::GetColumnCount(int ceId) const
{
    // A unit with three definitions gives 14 columns, numbered 0 to 13.
    return kAdFixedColumns + static_cast<int>(ZelCEManager::GetInstance().GetDefAuxDataPublicity(ceId).size());
}

juce::String ZelItemDisplayAd::GetColumnTitle(int column, int ceId) const
{
    static const std::array<juce::String, kAdFixedColumns> titles{
        ItemDisplayWord(L"ID"),
        ItemDisplayWord(L"Code"),
        ItemDisplayWord(L"Horizontal Unit"),
        ItemDisplayWord(L"Width"),
        ItemDisplayWord(L"Vertical Unit"),
        ItemDisplayWord(L"Height"),
        ItemDisplayWord(L"File"),
        ItemDisplayWord(L"Observations"),
        ItemDisplayWord(L"Folio"),
        ItemDisplayWord(L"Color"),
        ItemDisplayWord(L"Odd Even"),
    };
    // Past this test the column is at least 11, so the subtraction below can't go negative before
    // its cast to an unsigned type.
    if (column < kAdFixedColumns)
        return ItemDisplayColumnTitle(titles, column);
    const std::vector<ZelDefAuxData>& definitions = ZelCEManager::GetInstance().GetDefAuxDataPublicity(ceId);
    const auto index = static_cast<std::size_t>(column - kAdFixedColumns);
    // Column 12 is definition 1. A column past the last definition gets an empty title.
    return index < definitions.size() ? ItemDisplayText(definitions[index].GetName()) : juce::String();
}

int ZelItemDisplayAd::GetColumnWidth(int column, int) const
{
    switch (column)
    {
    case 1: return 80;
    case 6: return 160;
    case 7: return 300;
    default: return 60;
    }
}

juce::String ZelItemDisplayAd::GetCellText(ZelItem* item, int column) const
{
    // The cast gives null for a null item as well as for one of another class, so both end in an
    // empty cell.
    const auto* advert = dynamic_cast<const ZelItemPublicity*>(item);
    if (advert == nullptr)
        return {};
    const ZelItemPublicity::Data& data = advert->GetData();
    switch (column)
    {
    case 0: return juce::String(advert->GetId());
    case 1: return ItemDisplayText(data.codeText);
    case 2: return juce::String(data.horizontalUnit);
    case 3: return juce::String(data.width);
    case 4: return juce::String(data.verticalUnit);
    case 5: return juce::String(data.height);
    case 6: return ItemDisplayText(data.file);
    case 7: return ItemDisplayText(advert->GetObservations());
    case 8: return juce::String(data.folio);
    case 9: return juce::String(data.colour);
    case 10: return juce::String(data.oddEven);
    // Definition columns leave the switch here, and so does a negative column: -1 becomes index
    // -12, for which AdDefinitionId has no id, and the cell stays empty.
    default: break;
    }
    // The unit is the advert's own, not the list's. If the two differ, the cell can belong to
    // another definition than the one the column title names.
    const std::optional<int> definition = AdDefinitionId(advert->GetCEId(), column - kAdFixedColumns);
    return definition ? ItemDisplayText(advert->GetAuxValue(*definition)) : juce::String();
}

int ZelItemDisplayAd::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemPublicity*>(a);
    const auto* second = dynamic_cast<const ZelItemPublicity*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    const ZelItemPublicity::Data& one = first->GetData();
    const ZelItemPublicity::Data& other = second->GetData();
    switch (column)
    {
    case 0: return CompareItemNumbers(first->GetId(), second->GetId());
    case 1: return CompareItemTexts(one.codeText, other.codeText);
    case 2: return CompareItemNumbers(one.horizontalUnit, other.horizontalUnit);
    case 3: return CompareItemNumbers(one.width, other.width);
    case 4: return CompareItemNumbers(one.verticalUnit, other.verticalUnit);
    case 5: return CompareItemNumbers(one.height, other.height);
    case 6: return CompareItemTexts(one.file, other.file);
    case 7: return CompareItemTexts(first->GetObservations(), second->GetObservations());
    case 8: return CompareItemNumbers(one.folio, other.folio);
    case 9: return CompareItemNumbers(one.colour, other.colour);
    case 10: return CompareItemNumbers(one.oddEven, other.oddEven);
    default: break;
    }
    // The same column can stand for different definitions in two units, so such a pair is not
    // ordered. Past this test the first advert's unit serves for both.
    if (first->GetCEId() != second->GetCEId())
        return 0;
    const std::optional<int> definition = AdDefinitionId(first->GetCEId(), column - kAdFixedColumns);
    ZelItemPublicity::Field firstValue;
    ZelItemPublicity::Field secondValue;
    // The tests run from left to right, so the definition's id is read only when there is one. A
    // value missing on either side gives 0.
    if (!definition || !first->GetField(*definition, firstValue) || !second->GetField(*definition, secondValue))
        return 0;
    // Comparing the result with 0 sends it through CompareItemNumbers, as in the numeric columns
    // above.
    return CompareItemNumbers(firstValue.Compare(secondValue), 0);
}

const juce::Path& ZelItemDisplayAd::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(0);
}

int ZelItemDisplayAd::GetPreferredColumn() const
{
    return 1;
}

juce::String ZelItemDisplayAd::GetDragDescription(VyItemsList& list) const
{
    // The kind argument is left at 0, so the description does not depend on the kind of the first
    // selected item.
    return ItemDragDescription(list, "publicity_VyItemsList");
}

void ZelItemDisplayAd::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    // This action lives only while the menu is filled and shown; the chosen command comes back
    // through ExecuteMenuCommand, which makes a new one.
    ShowMenuOf<ZelMenuActionPublicity>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayAd::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPublicity>();
}

void ZelItemDisplayAd::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPublicity>(commandId, items, modifiers);
}
