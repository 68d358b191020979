// The images dialog's table at its default size: every column within the table (nothing scrolls
// out of sight) and every title whole in its column.

#include "ui/dam/InsertImagesDialogComp.h"

#include "testing/ui/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

TEST(InsertImagesDialogCompTest, TheColumnsFitTheTableAndTheirTitles)
{
    ZelBinariesToDAM record;
    record.fileName = L"grua-portico.png";
    record.pageName = L"1";
    InsertImagesDialogComp dialog({record});
    dialog.resized();
    juce::TableListBox& table = dialog.GetTable();
    const juce::TableHeaderComponent& header = table.getHeader();
    ASSERT_EQ(header.getNumColumns(true), 4);
    EXPECT_LE(header.getTotalWidth(), table.getWidth() - 8) << "no column out of sight";
    const juce::Font font(static_cast<float>(table.getHeaderHeight()) * 0.5f, juce::Font::bold);
    for (int index = 0; index < header.getNumColumns(true); ++index) {
        const int id = header.getColumnIdOfIndex(index, true);
        const juce::String title = header.getColumnName(id);
        EXPECT_GE(header.getColumnWidth(id) - 8, static_cast<int>(std::ceil(font.getStringWidthFloat(title))))
            << title << " is cut";
    }
    SaveComponentSnapshot(dialog);
}

} // namespace
