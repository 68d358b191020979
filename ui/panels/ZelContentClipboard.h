#pragma once
// The content view's clipboard: one tree row, copied or cut, and the rules of its actions.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Refers to a row (not owned) and whether it was cut. Its owner empties it whenever rows go. The
    rules take the tree's selected row (null for none); the root is the row without a parent.
    Message thread only.
*/
class ZelContentClipboard
{
public:
    /** Copy and cut need a selected row that is not the root. */
    static bool CanCopyOrCut(const juce::TreeViewItem* selected);

    /** Remembers the row when the copy/cut rule allows it; false otherwise (the clipboard stays). */
    bool Take(juce::TreeViewItem* selected, bool cut);
    void Clear();
    bool IsEmpty() const;
    bool IsCut() const;
    juce::TreeViewItem* GetRow() const;

    /** A row in the clipboard and a selected row that is neither it nor below it. */
    bool CanPaste(const juce::TreeViewItem* selected) const;
    /** As CanPaste, and the selected row is not the root. */
    bool CanPasteBefore(const juce::TreeViewItem* selected) const;

private:
    juce::TreeViewItem* row_ = nullptr;
    bool cut_ = false;
};
