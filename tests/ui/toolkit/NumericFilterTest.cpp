#include "ui/toolkit/JuceDecimalFilter.h"
#include "ui/toolkit/JuceIntegerFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
struct FilterRow
{
    bool decimal;
    const char* before;  // text already in the field
    int selectionStart;  // caret or selection, as (start, end)
    int selectionEnd;
    const char* typed;   // inserted at the caret, replacing the selection
    const char* after;   // what the field then holds
};

const FilterRow kFilterRows[] = {
    {true, "", 0, 0, "5", "5"},
    {true, "", 0, 0, ".", ""},
    {true, "", 0, 0, "-", ""},
    {true, "5", 1, 1, ".25", "5.25"},
    {true, "5", 0, 0, "-", "-5"},
    {true, "5", 0, 0, "a", "5"},
    {true, "5", 1, 1, "a", "5"},
    {true, "5.25", 2, 2, "x", "5.25"},
    {true, "5.25", 0, 4, "1e3", "1e3"},
    {false, "", 0, 0, "12", "12"},
    {false, "", 0, 0, "1.5", ""},
    {false, "12", 2, 2, ".", "12"},
    {false, "12", 0, 2, " 7 ", " 7 "},
    // Refused input over a selection: the filter drops the input, and JUCE still deletes the
    // selected text (TextEditor::insertTextAtCaret removes the selection whatever the filter says).
    {false, "12", 0, 2, "7x", ""},
    {false, "12", 0, 1, "x", "2"},
};

class NumericFilters : public ::testing::TestWithParam<FilterRow>
{
};

// The field is never shown: insertTextAtCaret runs the filter as typing or pasting would.
TEST_P(NumericFilters, InsertionGoesInWholeOrNotAtAll)
{
    const FilterRow& row = GetParam();
    juce::TextEditor editor;
    editor.setText(row.before, false);
    std::unique_ptr<juce::TextEditor::InputFilter> filter;
    if (row.decimal)
        filter = std::make_unique<JuceDecimalFilter>();
    else
        filter = std::make_unique<JuceIntegerFilter>();
    editor.setInputFilter(filter.get(), false);
    editor.setHighlightedRegion({row.selectionStart, row.selectionEnd});

    editor.insertTextAtCaret(row.typed);

    EXPECT_EQ(editor.getText(), juce::String(row.after))
        << "'" << row.before << "' [" << row.selectionStart << "," << row.selectionEnd << "] + '" << row.typed << "'";
    editor.setInputFilter(nullptr, false);
}

INSTANTIATE_TEST_SUITE_P(Table, NumericFilters, ::testing::ValuesIn(kFilterRows),
                         [](const ::testing::TestParamInfo<FilterRow>& info) {
                             return (info.param.decimal ? "Decimal" : "Integer") + std::to_string(info.index);
                         });
} // namespace
