#pragma once
// The dialog that imports a new asset into the asset store or checks a checked-out asset in.

#include <string>

#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelComboBox.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

/**
    Name, editable file (toggle "tbOpcEditFile", chooser "mFilenameCmp", file type "cmbFileType",
    stage "cbStage") and exchange file (toggle "tbOpcExcFile", use-editable toggle "tbOpcExcSameFile",
    chooser "mExcFilenameCmp") of one asset; OK validates the choices and imports the asset with
    ImportBinary, and ends the run only when the server returned an id above 0. For an existing
    asset (id not 0) the fields are filled from the server's binary info and the file type is fixed.
    The stage combo is enabled only for users with privilege 1129. Both choosers start at the folder
    of "ImportMainComp.LastDirForEditFile", which each import stores again. 510 x 394. Message thread
    only; not copyable.
*/
class VyImportBinaryDialog : public VyJuceDialogComponent,
                             public juce::ComboBox::Listener,
                             public juce::FilenameComponentListener
{
public:
    /** `infoArgument` goes to the binary-info request; any value but -1 also sets the request
        flag of the import. */
    VyImportBinaryDialog(int assetId, bool checkIn, int infoArgument);
    ~VyImportBinaryDialog() override;

    VyImportBinaryDialog(const VyImportBinaryDialog&) = delete;
    VyImportBinaryDialog& operator=(const VyImportBinaryDialog&) = delete;

    /** Runs a new dialog modally under its title ("Import binary"; "Check in asset" for an id
        above 0; "Update asset" whenever `checkIn` is false); true when it ended with OK. */
    static bool Run(int assetId, bool checkIn, int infoArgument);
    /** The title Run gives, translated. */
    static std::wstring GetTitle(int assetId, bool checkIn);

    /** The construction's id until an import ran, then the id it returned (0 after a failure). */
    int GetAssetId() const;

    /** Validates in the dialog's order (telling the user the first rule that fails) and imports. */
    bool Validate() override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;
    void filenameComponentChanged(juce::FilenameComponent* chooser) override;

private:
    void FillFileTypes();
    void FillFromServer();
    void FillStages();
    void EditableToggled();
    void ExchangeToggled();
    void UseEditableToggled();
    bool CheckChoices();
    int Import();

    int assetId_;
    const bool checkIn_;
    const int infoArgument_;

    ZelLabel nameLabel_;
    ZelTextEditor nameEditor_;
    ZelLabel editableOptionLabel_;
    juce::ToggleButton editableToggle_;
    ZelLabel editableFileLabel_;
    juce::FilenameComponent editableChooser_;
    ZelLabel fileTypeLabel_;
    ZelComboBox fileTypeCombo_;
    ZelLabel stageLabel_;
    ZelComboBox stageCombo_;
    ZelLabel exchangeOptionLabel_;
    juce::ToggleButton exchangeToggle_;
    ZelLabel useEditableLabel_;
    juce::ToggleButton useEditableToggle_;
    ZelLabel exchangeFileLabel_;
    juce::FilenameComponent exchangeChooser_;
    ZelFormLayout layout_;
};
