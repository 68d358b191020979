#pragma once
// The two-column layout of a modal dialog's form: labels on the left, their editors on the right.

#include <juce_gui_basics/juce_gui_basics.h>

class ZelLabel;

/**
    Rows of a label and its editor. The label column is as wide as the widest label text at the
    first PerformLayout and keeps that width; rows added later do not widen it. The editors take the
    rest of the width. Rows are filled in the dialog's constructor; PerformLayout is called from its
    resized with the content area. Components are not owned and must outlive the layout's use.
    Not copyable or movable (the row box refers to the columns).
*/
class ZelFormLayout
{
public:
    ZelFormLayout();

    ZelFormLayout(const ZelFormLayout&) = delete;
    ZelFormLayout& operator=(const ZelFormLayout&) = delete;

    /** A row of the default height (24). */
    void AddRow(ZelLabel& label, juce::Component& editor);
    /** A row of the height; returns the label's text width. */
    int AddRow(ZelLabel& label, juce::Component& editor, int rowHeight);
    /** An empty row in both columns. */
    void AddEmptyRow(int height = 24);
    /** Lays the rows out in the area. */
    void PerformLayout(juce::Rectangle<int> area);

    /** The width the label column has (or will have at the first PerformLayout). */
    int GetLabelColumnWidth() const;

private:
    juce::FlexBox rowBox_;
    juce::FlexBox labelColumn_;
    juce::FlexBox editorColumn_;
    int widestLabel_ = 0;
    int defaultRowHeight_ = 24;
    int margin_ = 5;
    bool built_ = false;
};
