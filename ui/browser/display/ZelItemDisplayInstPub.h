#pragma once
// The item display of publication instances (kind 3).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows publication instances; their popup menu is ZelMenuActionInstPub's. */
class ZelItemDisplayInstPub final : public ZelItemDisplay
{
public:
    // Columns: name, id, stage name and identity code; the progress is the stage-distribution bar
    // of the instance's pages.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    int GetColumnWidth(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    void PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const override;
    bool HasProgress() const override;
    /** "InstPub_VyItemsList" for a list in table mode whose first selected item is a publication
        instance; else empty. */
    juce::String GetDragDescription(VyItemsList& list) const override;

    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
    std::unique_ptr<ZelMenuAction> CreateMenuAction() const override;
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override;
};
