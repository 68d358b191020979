#pragma once
// The item display of binaries (kind 16).

#include "ui/browser/display/ZelItemDisplay.h"

/** Shows binaries with their thumbnails and previews and their asset menu; no popup-menu action. */
class ZelItemDisplayBinaries final : public ZelItemDisplay
{
public:
    // Columns: name, id, who has it checked out, file name, file type and stage.
    int GetColumnCount(int ceId) const override;
    juce::String GetColumnTitle(int column, int ceId) const override;
    juce::String GetCellText(ZelItem* item, int column) const override;
    int Compare(ZelItem* a, ZelItem* b, int column) const override;
    const std::wstring* GetSortText(ZelItem* item, int column) const override;
    const juce::Path& GetIcon(ZelItem* item) const override;
    /** The binary's thumbnail file in the repository's thumbnails folder, its name read while its
        busy flag is held; empty when the flag is held elsewhere, the name is not one plain name
        component or no file is there. */
    std::wstring GetThumbnailFile(ZelItem* item) const override;
    /** As GetThumbnailFile, with the preview file name. */
    std::wstring GetPreviewFile(ZelItem* item) const override;
    /** The asset menu: check out and edit (with the default or a chosen program), check in, undo
        check-out, assign an editable file and delete, enabled by who has the selected binaries
        checked out, their files and the user's privileges; the choice runs through the registered
        ZelBinaryActions. Without one every entry is disabled. */
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override;
};
