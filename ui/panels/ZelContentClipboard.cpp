/*
 * Holds one copied or cut tree row by bare pointer, so Clear must run before that row is
 * destroyed, and judges from the tree's parent links where it may be pasted.
 */
#include "ui/panels/ZelContentClipboard.h"

bool ZelContentClipboard::CanCopyOrCut(const juce::TreeViewItem* selected)
{
    return selected != nullptr && selected->getParentItem() != nullptr;
}

bool ZelContentClipboard::Take(juce::TreeViewItem* selected, bool cut)
{
    if (!CanCopyOrCut(selected))
        return false;
    row_ = selected;
    cut_ = cut;
    return true;
}

void ZelContentClipboard::Clear()
{
    row_ = nullptr;
    cut_ = false;
}

bool ZelContentClipboard::IsEmpty() const
{
    return row_ == nullptr;
}

bool ZelContentClipboard::IsCut() const
{
    return cut_;
}

juce::TreeViewItem* ZelContentClipboard::GetRow() const
{
    return row_;
}

bool ZelContentClipboard::CanPaste(const juce::TreeViewItem* selected) const
{
    if (row_ == nullptr || selected == nullptr)
        return false;
    // Climbs from the selected row to the root; meeting the held row means the paste would put it
    // inside itself.
    for (const juce::TreeViewItem* row = selected; row != nullptr; row = row->getParentItem())
    {
        if (row == row_)
            return false;
    }
    return true;
}

bool ZelContentClipboard::CanPasteBefore(const juce::TreeViewItem* selected) const
{
    return CanPaste(selected) && selected->getParentItem() != nullptr;
}
