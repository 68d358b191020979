/*
 * Builds a form out of three flex boxes: a row box that holds a label column and an editor column
 * side by side. Each row goes into both columns with the same height and vertical margins, which
 * is what keeps a label level with its editor. The row box refers to the columns, and
 * PerformLayout joins them on its first call.
 */
#include "ui/toolkit/ZelFormLayout.h"

#include "ui/toolkit/ZelLabel.h"

#include <algorithm>

ZelFormLayout::ZelFormLayout()
{
    labelColumn_.flexDirection = juce::FlexBox::Direction::column;
    labelColumn_.justifyContent = juce::FlexBox::JustifyContent::center;
    editorColumn_.flexDirection = juce::FlexBox::Direction::column;
    editorColumn_.justifyContent = juce::FlexBox::JustifyContent::center;
}

void ZelFormLayout::AddRow(ZelLabel& label, juce::Component& editor)
{
    AddRow(label, editor, defaultRowHeight_);
}

int ZelFormLayout::AddRow(ZelLabel& label, juce::Component& editor, int rowHeight)
{
    const int textWidth = label.GetTextWidth();
    const auto m = static_cast<float>(margin_);
    // With the default height of 24 and margin of 5, a row takes 5 + 24 + 5 = 34 pixels when there
    // is room. The text width is stored here, so a later change of the label's text is not
    // measured again.
    labelColumn_.items.add(juce::FlexItem(label)
                               .withWidth(static_cast<float>(textWidth))
                               .withHeight(static_cast<float>(rowHeight))
                               .withMargin(juce::FlexItem::Margin(m, m, m, 0.0f)));
    editorColumn_.items.add(juce::FlexItem(editor)
                                .withMinHeight(static_cast<float>(rowHeight))
                                .withMargin(juce::FlexItem::Margin(m, 0.0f, m, 0.0f)));
    widestLabel_ = std::max(widestLabel_, textWidth);
    return textWidth;
}

void ZelFormLayout::AddEmptyRow(int height)
{
    const auto m = static_cast<float>(margin_);
    labelColumn_.items.add(
        juce::FlexItem().withHeight(static_cast<float>(height)).withMargin(juce::FlexItem::Margin(m, m, m, 0.0f)));
    editorColumn_.items.add(juce::FlexItem()
                                .withMinHeight(static_cast<float>(height))
                                .withMargin(juce::FlexItem::Margin(m, 0.0f, m, 0.0f)));
}

void ZelFormLayout::PerformLayout(juce::Rectangle<int> area)
{
    // Only the first call adds the columns; adding them on each resize would put further copies
    // side by side.
    if (!built_)
    {
        rowBox_.items.add(juce::FlexItem(labelColumn_).withWidth(static_cast<float>(widestLabel_)));
        rowBox_.items.add(juce::FlexItem(editorColumn_).withFlex(1.0f));
        built_ = true;
    }
    rowBox_.performLayout(area.toFloat());
}

int ZelFormLayout::GetLabelColumnWidth() const
{
    // Item 0 is the label column because PerformLayout adds it first.
    if (built_)
        return static_cast<int>(rowBox_.items.getReference(0).width);
    return widestLabel_;
}
