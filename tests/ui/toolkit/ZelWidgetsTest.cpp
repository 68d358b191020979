/*
 * Checks the small toolkit widgets by calling them directly: no test here runs a message loop, and
 * keys go straight to keyPressed, whose return value tells whether the widget took the key or
 * leaves it to its parent. Sorting is checked twice, through the items a combo box shows and
 * through the comparison on wide strings. The form layout tests use labels whose border alone
 * gives them a known width, so that positions can be worked out by hand without depending on a
 * font.
 */
#include "ScopedSpanishCatalogue.h"
#include "ui/toolkit/VyTextOrder.h"
#include "ui/toolkit/ZelComboBox.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelListBox.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/toolkit/ZelToggle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace
{
// Reads the shown items back in order, so that one comparison checks their texts, order and count
// together.
std::vector<juce::String> ItemTexts(const juce::ComboBox& box)
{
    std::vector<juce::String> texts;
    for (int index = 0; index < box.getNumItems(); ++index)
        texts.push_back(box.getItemText(index));
    return texts;
}

TEST(ZelComboBoxTest, SortedPopulationIgnoresCaseAndKeepsTheEntries)
{
    // This sets the character type locale of the whole process, and it stays set after the test.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ZelComboBox box("choices");
    box.AddEntry("beta", 1);
    box.AddEntry("Alpha", 2);
    box.AddEntry("alpha2", 3);
    EXPECT_EQ(box.getNumItems(), 0); // nothing shown before PopulateEntries

    box.PopulateEntries(true);
    EXPECT_EQ(ItemTexts(box), (std::vector<juce::String>{"Alpha", "alpha2", "beta"}));
    // The id moves with its text: "Alpha" was added second, with id 2, and now stands first.
    EXPECT_EQ(box.getItemId(0), 2);

    box.PopulateEntries(false); // the entries stay collected: they are added again, unsorted
    EXPECT_EQ(ItemTexts(box),
              (std::vector<juce::String>{"Alpha", "alpha2", "beta", "beta", "Alpha", "alpha2"}));

    box.ClearEntries(juce::dontSendNotification);
    box.PopulateEntries(true);
    // Populating after the clear shows nothing, so the collected entries went together with the
    // shown ones.
    EXPECT_EQ(box.getNumItems(), 0);
}

TEST(ZelComboBoxTest, ReturnIsLeftToTheDialog)
{
    ZelComboBox box("choices");
    EXPECT_FALSE(box.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
}

TEST(VyTextOrderTest, FirstDifferenceWithoutCaseOrAccentThenPrefix)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // The common part is equal without case, so the shorter text comes first.
    EXPECT_TRUE(IsLessIgnoringCase(L"Alpha", L"alpha2"));
    EXPECT_FALSE(IsLessIgnoringCase(L"alpha2", L"Alpha"));
    // Texts that differ only in case are less in neither direction, as a sort requires of its
    // comparison.
    EXPECT_FALSE(IsLessIgnoringCase(L"ALPHA", L"alpha"));
    EXPECT_FALSE(IsLessIgnoringCase(L"alpha", L"ALPHA"));
    EXPECT_TRUE(IsLessIgnoringCase(L"", L"a"));
    // The escape takes exactly four hex digits, so the "c" after 00c9 is a letter of the word, and
    // "c" against "t" decides the order.
    EXPECT_TRUE(IsLessIgnoringCase(L"\u00c9cole", L"\u00e9tage")); // É lowers to é
    // An accented letter sorts with its base letter, not after "z" by its code point.
    EXPECT_TRUE(IsLessIgnoringCase(L"\u00e9", L"Zeta"));
    EXPECT_FALSE(IsLessIgnoringCase(L"Zeta", L"\u00e9"));
}

TEST(ZelComboBoxTest, EmptyTextIsTheTranslationOfNoChoices)
{
    // The test sets no text on the box itself, so the Spanish one can come only from the box
    // looking up "(no choices)".
    ScopedSpanishCatalogue spanish("msgid \"(no choices)\"\nmsgstr \"(sin opciones)\"\n");
    ZelComboBox box("choices");
    EXPECT_EQ(box.getTextWhenNoChoicesAvailable(), juce::String(L"(sin opciones)"));
}

TEST(ZelLabelTest, TextWidthIsTheTextPlusTheBorder)
{
    ZelLabel label("name", "Some label text");
    label.setBorderSize({1, 7, 1, 4});
    const int text = label.getFont().getStringWidth("Some label text");
    // The border is given as top, left, bottom, right, so only 7 + 4 = 11 adds to the width.
    EXPECT_EQ(label.GetTextWidth(), text + 11);
}

TEST(ZelToggleTest, OnlyAnEnabledToggleTakesSpace)
{
    ZelToggle toggle("flag");
    EXPECT_TRUE(toggle.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_FALSE(toggle.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(toggle.keyPressed(juce::KeyPress('a')));
    toggle.setEnabled(false);
    EXPECT_FALSE(toggle.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
}

// A model of three rows that counts its Return actions.
struct ReturnCountingModel : juce::ListBoxModel
{
    int getNumRows() override { return 3; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    void returnKeyPressed(int row) override { rows.push_back(row); }
    std::vector<int> rows;
};

TEST(ZelListBoxTest, ReturnIsLeftToTheDialogAndSpaceIsTheListBoxReturn)
{
    ReturnCountingModel model;
    ZelListBox box("list", &model);
    box.setBounds(0, 0, 100, 100);
    // The list box reads its row count from the model here, so that row 1 exists to be selected.
    box.updateContent();
    box.selectRow(1);
    EXPECT_FALSE(box.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(model.rows.empty());
    EXPECT_TRUE(box.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(model.rows, std::vector<int>{1});
    EXPECT_TRUE(box.keyPressed(juce::KeyPress(juce::KeyPress::downKey))); // other keys as the list box
    EXPECT_EQ(box.getSelectedRow(), 2);
}

// Label texts of known widths: each label's border is set so that its text width is exact.
struct FormFixture
{
    // An empty text is 0 wide, so the right border alone makes the label's text width: 80 in the
    // list gives a label of exactly 80.
    explicit FormFixture(std::initializer_list<int> widths)
    {
        for (int width : widths)
        {
            auto& label = labels.emplace_back(std::make_unique<ZelLabel>("label", ""));
            label->setBorderSize({0, 0, 0, width});
            editors.emplace_back(std::make_unique<ZelTextEditor>("editor", 0));
            layout.AddRow(*label, *editors.back());
        }
    }
    // The components are held by pointer so that they keep their addresses while the vectors grow,
    // since the layout is given references to them. The layout is declared last and is therefore
    // destroyed before them.
    std::vector<std::unique_ptr<ZelLabel>> labels;
    std::vector<std::unique_ptr<ZelTextEditor>> editors;
    ZelFormLayout layout;
};

TEST(ZelFormLayoutTest, LabelColumnIsAsWideAsTheWidestLabelAtTheFirstLayout)
{
    FormFixture form{40, 80, 60};
    form.layout.PerformLayout({10, 20, 400, 200});

    EXPECT_EQ(form.layout.GetLabelColumnWidth(), 80);
    for (std::size_t row = 0; row < form.labels.size(); ++row)
    {
        EXPECT_EQ(form.labels[row]->getX(), 10) << row;
        EXPECT_EQ(form.labels[row]->getWidth(), form.labels[row]->GetTextWidth()) << row;
        EXPECT_EQ(form.labels[row]->getHeight(), 24) << row;
        // The widest label gives 80, so the editors start at 10 + 80 = 90 and get the rest of the
        // area, 400 - 80 = 320.
        EXPECT_EQ(form.editors[row]->getX(), 90) << row;
        EXPECT_EQ(form.editors[row]->getWidth(), 320) << row;
        EXPECT_EQ(form.editors[row]->getHeight(), 24) << row;
        EXPECT_EQ(form.editors[row]->getY(), form.labels[row]->getY()) << row;
    }
    // Three rows of 24 + 10 margin, centred in the 200 rows of the area.
    EXPECT_EQ(form.labels[0]->getY(), 20 + (200 - 3 * 34) / 2 + 5);
    // With the numbers above the first label is at 20 + 49 + 5 = 74 and this one at 108.
    EXPECT_EQ(form.labels[1]->getY(), form.labels[0]->getY() + 34);

    ZelLabel wide("label", "");
    wide.setBorderSize({0, 0, 0, 150});
    ZelTextEditor wideEditor("editor", 0);
    // AddRow returns the text width of the new label, but the column keeps the 80 of the first
    // layout, so the wider label does not move the editors.
    EXPECT_EQ(form.layout.AddRow(wide, wideEditor, 30), 150);
    form.layout.PerformLayout({10, 20, 400, 200});
    EXPECT_EQ(form.layout.GetLabelColumnWidth(), 80);
    EXPECT_EQ(form.editors[0]->getX(), 90);
    EXPECT_EQ(wideEditor.getX(), 90);
    EXPECT_EQ(wideEditor.getWidth(), 320);
    EXPECT_EQ(wideEditor.getHeight(), 30);
}

TEST(ZelFormLayoutTest, EmptyRowKeepsBothColumnsAligned)
{
    ZelFormLayout layout;
    ZelLabel first("a", "");
    first.setBorderSize({0, 0, 0, 50});
    ZelLabel second("b", "");
    second.setBorderSize({0, 0, 0, 50});
    ZelTextEditor one("1", 0);
    ZelTextEditor two("2", 0);
    layout.AddRow(first, one);
    layout.AddEmptyRow(40);
    layout.AddRow(second, two);
    layout.PerformLayout({0, 0, 300, 300});
    // The first row takes 24 + 10 = 34 and the empty one its 40 plus the same margin, 50.
    EXPECT_EQ(second.getY() - first.getY(), 34 + 50);
    EXPECT_EQ(two.getY(), second.getY());
}
} // namespace
