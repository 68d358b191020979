#pragma once
// The dialog in which the user enters a query's parameter values before it runs.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <vector>

class ZelQueryParameter;

/**
    An OK/Cancel dialog (600 x 400) with a two-column table: the parameter's name and its value,
    whose cells hold each parameter's own editor. Editors write into their parameters as the user
    edits, so the values stay also after Cancel. OK ends the run with 1 without further checks.
    The parameter vector is not owned and must outlive the dialog. Message thread only.
*/
class ZelQueryPramsDlg : public VyJuceDialogComponent, public juce::TableListBoxModel
{
public:
    explicit ZelQueryPramsDlg(std::vector<ZelQueryParameter*>* parameters);
    ~ZelQueryPramsDlg() override;

    juce::TableListBox& GetTable();

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    /** Column 2 gets the row's editor: the offered component when it already is that parameter's
        editor, else a new one (the offered component is deleted). Other columns get none. */
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    /** The text of a cell as painted: name (column 1), display text (column 2), else empty. */
    juce::String GetCellText(int row, int column) const;

    void resized() override;

private:
    ZelQueryParameter* GetParameter(int row) const;

    juce::TableListBox table_;
    std::vector<ZelQueryParameter*>* parameters_;

    JUCE_DECLARE_NON_COPYABLE(ZelQueryPramsDlg)
};
