#pragma once
// The item display of adverts (kind 9).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows adverts; their popup menu is ZelMenuActionPublicity's. */
class ZelItemDisplayAd final : public ZelItemDisplay
{
public:
    // Columns: id, code, the two units and sizes, file, observations, folio, colour and odd/even,
    // then one per auxiliary-data definition of the list's configuration unit, titled with the
    // definition's name as the server sent it.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    /** 80 for the code, 160 for the file, 300 for the observations, 60 for the others. */
    int GetColumnWidth(int column, int ceId) const override;
    /** A definition column shows the advert's value for the definition of its own unit. */
    juce::String GetCellText(ZelItem* item, int column) const override;
    /** Definition columns compare only adverts of one unit that both have a value, by its type. */
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    /** The code. */
    int GetPreferredColumn() const override;
    /** "publicity_VyItemsList" in table mode with a selection; else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
