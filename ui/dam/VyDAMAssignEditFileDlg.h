#pragma once
// The dialog that gives an asset without an editable file one.

#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelComboBox.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"

/**
    Gives an existing asset an editable file: a local file (chooser "mFilenameCmp", starting at the
    folder of "ImportMainComp.LastDirForEditFile", which OK stores again) or, with the toggle
    "tbSameFile" ("Use exchange file") on, its own exchange file; and its file type ("cmbFileType").
    OK validates and sends the assignment (SCImportBinaries), and ends the run only when the server
    took it. 500 x 150. Message thread only; not copyable.
*/
class VyDAMAssignEditFileDlg : public VyJuceDialogComponent
{
public:
    explicit VyDAMAssignEditFileDlg(int assetId);
    ~VyDAMAssignEditFileDlg() override;

    VyDAMAssignEditFileDlg(const VyDAMAssignEditFileDlg&) = delete;
    VyDAMAssignEditFileDlg& operator=(const VyDAMAssignEditFileDlg&) = delete;

    /** For an id of 1 or more runs a new dialog modally under "Assign edit file"; true when it
        ended with OK (the asset has its editable file). False at once for other ids. */
    static bool Run(int assetId);

    /** Validates (telling the user the first rule that fails) and sends the assignment. */
    bool Validate() override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    bool CheckChoices();
    bool Assign();

    const int assetId_;
    ZelLabel sameFileLabel_;
    juce::ToggleButton sameFileToggle_;
    ZelLabel fileLabel_;
    juce::FilenameComponent fileChooser_;
    ZelLabel fileTypeLabel_;
    ZelComboBox fileTypeCombo_;
    ZelFormLayout layout_;
};
