/*
 * Collects a file source and a file type for one asset and sends them to the server as a single
 * import record. Validate runs CheckChoices and, only if that passes, Assign, so the server call
 * happens while the dialog is still open. The "same file" toggle steers both steps: when on, no
 * local file is required or opened.
 */
#include "ui/dam/VyDAMAssignEditFileDlg.h"

#include <memory>

#include "common/VyFile.h"
#include "common/VyTranslations.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelClientConfig.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCImportBinaries.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/dam/ZelBinaryImport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

VyDAMAssignEditFileDlg::VyDAMAssignEditFileDlg(int assetId)
    : VyJuceDialogComponent(3),
      assetId_(assetId),
      sameFileLabel_("lbSameFile", TranslatedText(L"Use exchange file")),
      fileLabel_("lbFile", TranslatedText(L"Edit file:")),
      fileChooser_("mFilenameCmp", juce::File(), true, false, false, juce::String(), juce::String(), juce::String()),
      fileTypeLabel_("lbFileType", TranslatedText(L"File type:")),
      fileTypeCombo_("cmbFileType")
{
    sameFileToggle_.setName("tbSameFile");
    for (juce::Component* component : std::initializer_list<juce::Component*>{
             &sameFileLabel_, &sameFileToggle_, &fileLabel_, &fileChooser_, &fileTypeLabel_, &fileTypeCombo_})
        addAndMakeVisible(component);
    sameFileToggle_.addListener(this);

    // juce::File expects an absolute path, so an empty or relative stored folder is skipped and
    // the chooser keeps its own default.
    const juce::String folder(ZelClientConfig::GetInstance().GetLastDirForEditFile().c_str());
    if (juce::File::isAbsolutePath(folder))
        fileChooser_.setDefaultBrowseTarget(juce::File(folder));

    for (const ZelBinaryFileType& fileType : GetBinaryFileTypes())
        fileTypeCombo_.AddEntry(juce::String(fileType.name.c_str()), fileType.id);
    fileTypeCombo_.PopulateEntries(false);

    layout_.AddRow(sameFileLabel_, sameFileToggle_);
    layout_.AddRow(fileLabel_, fileChooser_);
    layout_.AddRow(fileTypeLabel_, fileTypeCombo_);
    setSize(500, 150);
}

VyDAMAssignEditFileDlg::~VyDAMAssignEditFileDlg()
{
    sameFileToggle_.removeListener(this);
}

bool VyDAMAssignEditFileDlg::Run(int assetId)
{
    if (assetId < 1)
        return false;
    VyDAMAssignEditFileDlg dialog(assetId);
    return RunModalDialog(dialog, Translate(L"Assign edit file"), false) == 1;
}

void VyDAMAssignEditFileDlg::buttonClicked(juce::Button* button)
{
    if (button != &sameFileToggle_)
    {
        VyJuceDialogComponent::buttonClicked(button);
        return;
    }
    // The chooser is usable only while the toggle is off; its text is kept, so switching back
    // restores the earlier pick.
    const bool ownFile = !sameFileToggle_.getToggleState();
    fileLabel_.setEnabled(ownFile);
    fileChooser_.setEnabled(ownFile);
}

bool VyDAMAssignEditFileDlg::CheckChoices()
{
    // A folder fails existsAsFile too, so only an existing regular file passes.
    if (!sameFileToggle_.getToggleState()
        && (fileChooser_.getCurrentFileText().isEmpty() || !fileChooser_.getCurrentFile().existsAsFile()))
    {
        ShowMessageBox(2, TranslatedText(L"Select editable file"), juce::String());
        return false;
    }
    // Id 0 counts as no selection, so no listed type may use it.
    if (fileTypeCombo_.getSelectedId() == 0)
    {
        ShowMessageBox(2, TranslatedText(L"Select file type"), juce::String());
        return false;
    }
    return true;
}

bool VyDAMAssignEditFileDlg::Assign()
{
    SDInfoBinaries record;
    record.SetIntField0(assetId_);
    record.SetIntField10(fileTypeCombo_.getSelectedId());
    record.SetBoolField16(false);
    if (sameFileToggle_.getToggleState())
    {
        record.SetBoolField18(true);
    }
    else
    {
        const juce::File chosen = fileChooser_.getCurrentFile();
        // The folder is remembered before the file is opened or sent, so it is kept even when the
        // assignment then fails.
        ZelClientConfig::GetInstance().SetLastDirForEditFile(
            chosen.getParentDirectory().getFullPathName().toWideCharPointer());
        // The file can vanish after CheckChoices saw it, so a null result ends the attempt before
        // any server call.
        std::unique_ptr<VyFile> file = OpenFileIfExists(chosen.getFullPathName().toWideCharPointer());
        if (file == nullptr)
            return false;
        // release() gives up ownership here, so the file must not be used or deleted through this
        // pointer afterwards.
        record.SetBinaryFile3(file.release(), "BinariesFile");
    }

    ZelServerCall call;
    SCImportBinaries command;
    command.AddRecordParam0(record);
    command.SetBoolParam1(false);
    if (!call.Execute(command))
        return false;
    // Updates are applied before the result is judged, so they take effect even if the check below
    // answers false.
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    SDInfoBinaries assigned;
    // A successful call is not enough: row 0 must exist, be readable and carry a positive id, so
    // an id of 0 or -1 counts as failure.
    return command.GetResultCount1() > 0 && command.GetInfoBinaries(0, assigned) && assigned.GetIntField0() > 0;
}

bool VyDAMAssignEditFileDlg::Validate()
{
    return CheckChoices() && Assign();
}

void VyDAMAssignEditFileDlg::resized()
{
    layout_.PerformLayout(GetContentArea());
    VyJuceDialogComponent::resized();
}
