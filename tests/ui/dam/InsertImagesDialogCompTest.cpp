// The images dialog's table at its default size: every column within the table (nothing scrolls
// out of sight) and every title whole in its column; a name too long for its column ends in an
// ellipsis inside it.

#include "ui/dam/InsertImagesDialogComp.h"

#include "testing/ui/ComponentSnapshot.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// A name longer than its column is cut with an ellipsis that shows inside the cell: painted on a
// canvas wider than the cell, its ink ends before the cell's right edge (nothing the table's clip
// would cut off) and reaches the cell's last few pixels (the text was cut, the dots drawn there).
TEST(InsertImagesDialogCompTest, ALongNameEndsInAnEllipsisInsideItsCell)
{
    const auto lookAndFeel = std::make_unique<ZelLookAndFeel>(true);
    lookAndFeel->setColourScheme(ZelThemeLight);
    lookAndFeel->ApplyColours();
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
    {
        ZelBinariesToDAM record;
        record.fileName = L"grua-portico-del-muelle-de-poniente-descargando-contenedores-al-amanecer.png";
        record.pageName = L"Pagina 12 de la seccion de economia";
        InsertImagesDialogComp dialog({record});
        dialog.resized();
        const juce::TableHeaderComponent& header = dialog.GetTable().getHeader();
        for (const int column : {InsertImagesDialogComp::kFileNameColumn, InsertImagesDialogComp::kPageColumn})
        {
            SCOPED_TRACE(column);
            const int width = header.getColumnWidth(column);
            const int height = dialog.GetTable().getRowHeight();
            juce::Image canvas(juce::Image::ARGB, width + 60, height, true);
            {
                juce::Graphics g(canvas);
                dialog.paintCell(g, 0, column, width, height, false);
            }
            int right = -1;
            for (int y = 0; y < canvas.getHeight(); ++y)
                for (int x = 0; x < canvas.getWidth(); ++x)
                    if (canvas.getPixelAt(x, y).getAlpha() > 0x40)
                        right = std::max(right, x);
            EXPECT_LT(right, width - 1) << "the name runs out of its cell";
            EXPECT_GE(right, width - 20) << "the name was not cut at the cell's end";
        }
        SaveComponentSnapshot(dialog, "long-names");
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
