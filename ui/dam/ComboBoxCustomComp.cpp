/*
 * Offers the binary file types in a combo box and passes the user's selection and right-button
 * presses to the dialog, addressed by the row last given to SetRowAndColumn.
 */
#include "ui/dam/ComboBoxCustomComp.h"

#include "ui/dam/InsertImagesDialogComp.h"
#include "ui/dam/ZelBinaryImport.h"

ComboBoxCustomComp::ComboBoxCustomComp(InsertImagesDialogComp& dialog) : dialog_(dialog), combo_("tagtypecombo")
{
    for (const ZelBinaryFileType& type : GetBinaryFileTypes())
        combo_.addItem(juce::String(type.name.c_str()), type.id);
    combo_.setBounds(0, 0, 100, 25);
    combo_.addListener(this);
    addAndMakeVisible(combo_);
    // Presses on the combo box and its label reach mouseDown too.
    combo_.addMouseListener(this, true);
}

ComboBoxCustomComp::~ComboBoxCustomComp()
{
    combo_.removeMouseListener(this);
    combo_.removeListener(this);
}

void ComboBoxCustomComp::SetRowAndColumn(int row, int column)
{
    row_ = row;
    column_ = column;
}

void ComboBoxCustomComp::ShowBinaryType(int binaryType)
{
    // An unlisted id becomes 0, which clears the selection. Without a notification,
    // comboBoxChanged does not run, so showing a reused cell writes nothing back to the dialog.
    combo_.setSelectedId(combo_.indexOfItemId(binaryType) >= 0 ? binaryType : 0, juce::dontSendNotification);
}

void ComboBoxCustomComp::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo == &combo_)
        dialog_.SetBinaryType(row_, combo_.getSelectedId());
}

void ComboBoxCustomComp::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        dialog_.BatchChoice();
}
