/*
 * Builds the node content dialog and checks its fixed size, its buttons, the multi-line editor in
 * which Return starts a new line, and that label and text read back as set.
 */
#include "ui/panels/ZelNodeContentDialog.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>

TEST(ZelNodeContentDialogTest, ColumnOfLabelAndMultiLineEditorAboveOkAndCancel)
{
    ZelNodeContentDialog dialog;
    EXPECT_EQ(dialog.getWidth(), 440);
    EXPECT_EQ(dialog.getHeight(), 330);
    EXPECT_EQ(dialog.GetButtonMode(), 3);
    EXPECT_EQ(dialog.GetLabel().getName(), "lblNodeContent");
    EXPECT_EQ(dialog.GetEditor().getName(), "teNodeContent");
    EXPECT_TRUE(dialog.GetEditor().isMultiLine());
    EXPECT_TRUE(dialog.GetEditor().getReturnKeyStartsNewLine());

    const juce::Rectangle<int> area = dialog.GetContentArea();
    // The label takes the top 24 pixels of the content area and the editor all the rest, so the
    // two meet without gap or overlap.
    EXPECT_EQ(dialog.GetLabel().getBounds(), area.withHeight(24));
    EXPECT_EQ(dialog.GetEditor().getBounds(), area.withTrimmedTop(24));

    dialog.SetLabelText("Content of :TITLE");
    dialog.SetText("first line\nsecond line");
    EXPECT_EQ(dialog.GetLabel().getText(), "Content of :TITLE");
    EXPECT_EQ(dialog.GetText(), "first line\nsecond line");
}
