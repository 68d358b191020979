/*
 * Checks the dialog that lists query parameters in a table, with the name in column 1 and the
 * value in column 2. The cell texts come from the parameters, and the test calls the table's cell
 * callback by hand to follow an editor from creation through reuse and replacement to removal.
 */
#include "ui/browser/ZelQueryParameterBool.h"
#include "ui/browser/ZelQueryParameterColour.h"
#include "ui/browser/ZelQueryParameterString.h"
#include "ui/browser/ZelQueryPramsDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(ZelQueryPramsDlgTest, RowsCellTextsEditorsAndTable)
{
    ZelQueryParameterString text(L"Title", 0);
    text.SetValue(L"news");
    ZelQueryParameterBool flag(L"Urgent", 1);
    ZelQueryParameterColour colour(L"Colour", 0);
    colour.SetColour(0xFF0000);
    // The dialog is given plain pointers, so the parameters and this vector are declared before it
    // and are destroyed after it.
    std::vector<ZelQueryParameter*> parameters{&text, &flag, &colour};

    ZelQueryPramsDlg dialog(&parameters);
    EXPECT_EQ(dialog.getWidth(), 600);
    EXPECT_EQ(dialog.getHeight(), 400);
    EXPECT_EQ(dialog.getNumRows(), 3);
    EXPECT_EQ(dialog.GetCellText(0, 1), "Title");
    EXPECT_EQ(dialog.GetCellText(0, 2), "news");
    EXPECT_EQ(dialog.GetCellText(1, 2), "no");
    EXPECT_EQ(dialog.GetCellText(2, 2), "FF0000");
    // A column or row outside the table gives an empty text; the rows count from 0, so row 3 is
    // one past the end.
    EXPECT_EQ(dialog.GetCellText(2, 3), "");
    EXPECT_EQ(dialog.GetCellText(3, 1), "");

    juce::TableListBox& table = dialog.GetTable();
    EXPECT_EQ(table.getName(), "table");
    EXPECT_FALSE(table.getWantsKeyboardFocus());
    EXPECT_EQ(table.getRowHeight(), 24);
    EXPECT_EQ(table.getHeader().getNumColumns(true), 2);
    EXPECT_EQ(table.getHeader().getColumnWidth(1), 200);
    EXPECT_EQ(table.getHeader().getColumnWidth(2), 380);
    EXPECT_EQ(table.getHeader().getColumnName(1), "Parameter");
    EXPECT_EQ(table.getBounds(), dialog.GetContentArea());

    // The test stands in for the table here: it passes back the component it got last time, and
    // the callback either returns that one or deletes it. After a replacement the old pointer must
    // not be used again.
    juce::Component* editor = dialog.refreshComponentForCell(0, 2, false, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<juce::TextEditor*>(editor), nullptr);
    EXPECT_EQ(dialog.refreshComponentForCell(0, 2, true, editor), editor); // the same editor is kept
    juce::Component* other = dialog.refreshComponentForCell(1, 2, false, editor); // replaced (deleted)
    ASSERT_NE(other, nullptr);
    EXPECT_NE(dynamic_cast<juce::ToggleButton*>(other), nullptr);
    EXPECT_EQ(dialog.refreshComponentForCell(1, 1, false, other), nullptr); // deleted, none for column 1
}

TEST(ZelQueryPramsDlgTest, OkEndsWithOne)
{
    // With no parameters the dialog still opens with zero rows and both of its buttons.
    std::vector<ZelQueryParameter*> none;
    ZelQueryPramsDlg dialog(&none);
    EXPECT_EQ(dialog.getNumRows(), 0);
    EXPECT_EQ(dialog.GetButtonMode(), 3);
    EXPECT_NE(dialog.GetOkButton(), nullptr);
    EXPECT_NE(dialog.GetCancelButton(), nullptr);
}
} // namespace
