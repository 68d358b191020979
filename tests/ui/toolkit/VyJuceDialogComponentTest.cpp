/*
 * Checks how a dialog places its areas and buttons in each mode, and how a click on a button ends
 * its run. The layout table is run through one parameterised test that sizes a dialog and compares
 * what it reports. The click test calls buttonClicked directly with a recording manager attached:
 * OK asks Validate first and then reports 1, and Cancel reports 0 without validating.
 */
#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;

struct LayoutRow
{
    int mode;
    int height;
    // Both areas are in the parent's coordinates and lie 10 pixels inside the dialog: x is 5 + 10
    // = 15 and the width 400 - 20 = 380. With buttons, the content loses 24 pixels for their row
    // and 10 for the gap, so 280 becomes 246.
    Rect content;
    Rect buttons;
    // Button bounds are relative to the dialog, unlike the areas above. At height 300 the top is
    // 300 - 10 - 24 = 266; at height 30 the same sum gives -4, while the content height stops at
    // 0.
    Rect ok;     // empty: no OK button
    Rect cancel; // empty: no Cancel button
    const char* okText;
    const char* cancelText;
};

// A dialog at (5, 7) in its parent, 400 pixels wide.
const LayoutRow kLayouts[] = {
    {0, 300, {15, 17, 380, 280}, {}, {}, {}, nullptr, nullptr},
    {1, 300, {15, 17, 380, 246}, {15, 273, 380, 24}, {310, 266, 80, 24}, {}, "Ok", nullptr},
    {2, 300, {15, 17, 380, 246}, {15, 273, 380, 24}, {}, {310, 266, 80, 24}, nullptr, "Cancel"},
    {3, 300, {15, 17, 380, 246}, {15, 273, 380, 24}, {220, 266, 80, 24}, {310, 266, 80, 24}, "Ok", "Cancel"},
    {4, 300, {15, 17, 380, 246}, {15, 273, 380, 24}, {220, 266, 80, 24}, {310, 266, 80, 24}, "Yes", "No"},
    {3, 30, {15, 17, 380, 0}, {15, 17, 380, 10}, {220, -4, 80, 24}, {310, -4, 80, 24}, "Ok", "Cancel"},
};

class DialogLayout : public ::testing::TestWithParam<LayoutRow>
{
};

TEST_P(DialogLayout, AreasButtonsNamesTextsAndKeys)
{
    const LayoutRow& row = GetParam();
    VyJuceDialogComponent dialog(row.mode);
    dialog.setBounds(5, 7, 400, row.height);

    EXPECT_EQ(dialog.GetContentArea(), row.content);
    EXPECT_EQ(dialog.GetButtonArea(), row.buttons);
    // Each bool adds one, so mode 0 expects no children and mode 3 expects two.
    EXPECT_EQ(dialog.getNumChildComponents(), (row.okText != nullptr) + (row.cancelText != nullptr));

    juce::TextButton* ok = dialog.GetOkButton();
    // Presence has to agree before going on, because the row's text is null where no button is
    // expected.
    ASSERT_EQ(ok != nullptr, row.okText != nullptr);
    if (ok != nullptr)
    {
        EXPECT_EQ(ok->getBounds(), row.ok);
        EXPECT_EQ(ok->getName(), "btOk");
        EXPECT_EQ(ok->getButtonText(), row.okText);
        EXPECT_TRUE(ok->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
        EXPECT_TRUE(ok->getWantsKeyboardFocus());
        EXPECT_TRUE(ok->isVisible());
    }
    juce::TextButton* cancel = dialog.GetCancelButton();
    ASSERT_EQ(cancel != nullptr, row.cancelText != nullptr);
    if (cancel != nullptr)
    {
        EXPECT_EQ(cancel->getBounds(), row.cancel);
        EXPECT_EQ(cancel->getName(), "btCancel");
        EXPECT_EQ(cancel->getButtonText(), row.cancelText);
        EXPECT_TRUE(cancel->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)));
        EXPECT_TRUE(cancel->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DialogLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutRow>& info) {
                             // Mode 3 occurs at two heights, and test names must be unique, so the
                             // height is part of the name.
                             return "Mode" + std::to_string(info.param.mode) + "Height" + std::to_string(info.param.height);
                         });

class RecordingManager : public VyDialogManager
{
public:
    void EndDialog(int result) override { results.push_back(result); }

    std::vector<int> results;
};

class CheckedDialog : public VyJuceDialogComponent
{
public:
    CheckedDialog() : VyJuceDialogComponent(3) {}

    bool Validate() override
    {
        // Counted before the answer is given, so a refused OK can be told from one that never
        // asked.
        ++validations;
        return valid;
    }

    bool valid = true;
    int validations = 0;
};

TEST(VyJuceDialogComponentTest, ButtonsEndTheRunThroughTheManager)
{
    CheckedDialog dialog;
    RecordingManager manager;
    dialog.SetDialogManager(&manager);
    EXPECT_EQ(dialog.GetDialogManager(), &manager);

    // The first OK validates and reports 1; the second validates, is refused and reports nothing.
    // Cancel reports 0 without validating, and the foreign button does neither, which leaves two
    // results and two validations.
    dialog.buttonClicked(dialog.GetOkButton());
    dialog.valid = false;
    dialog.buttonClicked(dialog.GetOkButton());
    dialog.buttonClicked(dialog.GetCancelButton());
    juce::TextButton stranger("stranger");
    dialog.buttonClicked(&stranger);
    EXPECT_EQ(manager.results, (std::vector<int>{1, 0})) << "a refused OK and a foreign button end nothing";
    EXPECT_EQ(dialog.validations, 2);

    dialog.SetDialogManager(nullptr);
    dialog.valid = true;
    dialog.buttonClicked(dialog.GetOkButton());
    dialog.buttonClicked(dialog.GetCancelButton());
    EXPECT_EQ(manager.results.size(), 2u) << "without a manager a click ends nothing";
    // OK still validates when there is no manager to tell, which makes the third validation;
    // Cancel adds none.
    EXPECT_EQ(dialog.validations, 3);
}
} // namespace
