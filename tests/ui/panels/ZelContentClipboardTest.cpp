/*
 * Checks which tree rows the content clipboard takes and where it then allows a paste, using bare
 * JUCE tree items instead of content rows. One test follows the clipboard through refused and
 * accepted takes and a clear; the other holds a cut row and asks about several targets. Both build
 * a fresh small tree, so they share no state.
 */
#include "ui/panels/ZelContentClipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ClipboardTestRow final : public juce::TreeViewItem
{
public:
    bool mightContainSubItems() override { return getNumSubItems() > 0; }
};

// root ─ a ─ a1 ─ a11
//      └ b
struct ClipboardRows
{
    ClipboardRows()
    {
        // The tree items own their sub-items, so the raw pointers stay valid as long as root does.
        root.addSubItem(a = new ClipboardTestRow);
        root.addSubItem(b = new ClipboardTestRow);
        a->addSubItem(a1 = new ClipboardTestRow);
        a1->addSubItem(a11 = new ClipboardTestRow);
    }
    ClipboardTestRow root;
    ClipboardTestRow* a = nullptr;
    ClipboardTestRow* b = nullptr;
    ClipboardTestRow* a1 = nullptr;
    ClipboardTestRow* a11 = nullptr;
};
} // namespace

TEST(ZelContentClipboardTest, CopyAndCutNeedANonRootSelection)
{
    ClipboardRows rows;
    ZelContentClipboard clipboard;
    EXPECT_FALSE(clipboard.Take(nullptr, false));
    EXPECT_FALSE(clipboard.Take(&rows.root, true));
    EXPECT_TRUE(clipboard.IsEmpty());

    EXPECT_TRUE(clipboard.Take(rows.a, true));
    EXPECT_EQ(clipboard.GetRow(), rows.a);
    EXPECT_TRUE(clipboard.IsCut());
    // A refusal must leave the earlier row in place; the next line confirms it is still row a.
    EXPECT_FALSE(clipboard.Take(&rows.root, false)) << "a refused take keeps the clipboard";
    EXPECT_EQ(clipboard.GetRow(), rows.a);
    clipboard.Clear();
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_FALSE(clipboard.IsCut());
}

TEST(ZelContentClipboardTest, PasteRulesByTarget)
{
    ClipboardRows rows;
    ZelContentClipboard clipboard;
    EXPECT_FALSE(clipboard.CanPaste(rows.b)) << "empty clipboard";

    ASSERT_TRUE(clipboard.Take(rows.a, true));
    struct Row
    {
        const char* target;
        const juce::TreeViewItem* selected;
        bool paste;
        bool pasteBefore;
    };
    // A row cannot go into itself or its descendants, here down to a11. The root accepts a paste
    // inside but not before it, since it has no siblings.
    const Row table[] = {
        {"nothing selected", nullptr, false, false},
        {"the clipboard row", rows.a, false, false},
        {"its child", rows.a1, false, false},
        {"its grandchild", rows.a11, false, false},
        {"a sibling", rows.b, true, true},
        {"the root", &rows.root, true, false},
    };
    for (const Row& row : table)
    {
        EXPECT_EQ(clipboard.CanPaste(row.selected), row.paste) << row.target;
        EXPECT_EQ(clipboard.CanPasteBefore(row.selected), row.pasteBefore) << row.target;
    }
}
