#include "ui/dam/VyImportBinaryDialog.h"

#include <filesystem>

#include "common/VyFileUtils.h"
#include "common/VyTranslations.h"
#include "session/ZelClientConfig.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetBinaryInfo.h"
#include "ui/dam/VyDAMBinaryActions.h"
#include "ui/dam/ZelBinaryImport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace
{

constexpr int kStagePrivilege = 1129;

// The validation boxes carry the translated text as their title and no message.
void ShowImportWarning(const wchar_t* text)
{
    ShowMessageBox(2, TranslatedText(text), juce::String());
}

bool HasStagePrivilege()
{
    return ZelPrivileges::GetInstance().HasPrivilege(kStagePrivilege, 0, 0);
}

// The local copy of a checked-out asset file: the Binaries folder joined with the server's file
// name, which must be one plain name; none otherwise.
juce::File LocalBinaryFile(const std::wstring& fileName)
{
    if (!IsPlainFileName(fileName))
        return {};
    return juce::File(juce::String((std::filesystem::path(GetLocalBinariesFolder()) / fileName).wstring().c_str()));
}

void StartAtLastFolder(juce::FilenameComponent& chooser)
{
    const juce::String folder(ZelClientConfig::GetInstance().GetLastDirForEditFile().c_str());
    if (juce::File::isAbsolutePath(folder))
        chooser.setDefaultBrowseTarget(juce::File(folder));
}

void StoreLastFolder(const juce::File& chosen)
{
    ZelClientConfig::GetInstance().SetLastDirForEditFile(
        chosen.getParentDirectory().getFullPathName().toWideCharPointer());
}

} // namespace

VyImportBinaryDialog::VyImportBinaryDialog(int assetId, bool checkIn, int infoArgument)
    : VyJuceDialogComponent(3),
      assetId_(assetId),
      checkIn_(checkIn),
      infoArgument_(infoArgument),
      nameLabel_("lbAssetName", TranslatedText(L"Name:")),
      nameEditor_("edBinaryName", 0),
      editableOptionLabel_("lbOpcEditFile", TranslatedText(L"Editable file:")),
      editableFileLabel_("lbEditFileName", TranslatedText(L"Editable file:")),
      editableChooser_("mFilenameCmp", juce::File(), true, false, false, juce::String(), juce::String(), juce::String()),
      fileTypeLabel_("lbFileType", TranslatedText(L"File type:")),
      fileTypeCombo_("cmbFileType"),
      stageLabel_("lbStage", TranslatedText(L"Stage:")),
      stageCombo_("cbStage"),
      exchangeOptionLabel_("lbOpcExcFile", TranslatedText(L"Exchange file:")),
      useEditableLabel_("lbOpcExcSameFile", TranslatedText(L"Use editable:")),
      exchangeFileLabel_("lbExcFileName", TranslatedText(L"Exchange file:")),
      exchangeChooser_("mExcFilenameCmp", juce::File(), true, false, false, juce::String(), juce::String(),
                       juce::String())
{
    editableToggle_.setName("tbOpcEditFile");
    exchangeToggle_.setName("tbOpcExcFile");
    useEditableToggle_.setName("tbOpcExcSameFile");

    for (juce::Component* component :
         std::initializer_list<juce::Component*>{&nameLabel_, &nameEditor_, &editableOptionLabel_, &editableToggle_,
                                                 &editableFileLabel_, &editableChooser_, &fileTypeLabel_,
                                                 &fileTypeCombo_, &stageLabel_, &stageCombo_, &exchangeOptionLabel_,
                                                 &exchangeToggle_, &useEditableLabel_, &useEditableToggle_,
                                                 &exchangeFileLabel_, &exchangeChooser_})
        addAndMakeVisible(component);

    for (juce::ToggleButton* toggle : {&editableToggle_, &exchangeToggle_, &useEditableToggle_})
        toggle->addListener(this);
    fileTypeCombo_.addListener(this);
    editableChooser_.addListener(this);
    exchangeChooser_.addListener(this);
    StartAtLastFolder(editableChooser_);
    StartAtLastFolder(exchangeChooser_);

    layout_.AddRow(nameLabel_, nameEditor_);
    layout_.AddEmptyRow();
    layout_.AddRow(editableOptionLabel_, editableToggle_);
    layout_.AddRow(editableFileLabel_, editableChooser_);
    layout_.AddRow(fileTypeLabel_, fileTypeCombo_);
    layout_.AddRow(stageLabel_, stageCombo_);
    layout_.AddEmptyRow();
    layout_.AddRow(exchangeOptionLabel_, exchangeToggle_);
    layout_.AddRow(useEditableLabel_, useEditableToggle_);
    layout_.AddRow(exchangeFileLabel_, exchangeChooser_);

    FillFileTypes();
    if (assetId_ != 0)
    {
        FillFromServer();
        fileTypeCombo_.setEnabled(false);
        editableToggle_.setToggleState(true, juce::dontSendNotification);
        exchangeToggle_.setToggleState(true, juce::dontSendNotification);
    }
    stageCombo_.setEnabled(HasStagePrivilege());
    setSize(510, 394);
}

VyImportBinaryDialog::~VyImportBinaryDialog()
{
    for (juce::ToggleButton* toggle : {&editableToggle_, &exchangeToggle_, &useEditableToggle_})
        toggle->removeListener(this);
    fileTypeCombo_.removeListener(this);
    editableChooser_.removeListener(this);
    exchangeChooser_.removeListener(this);
}

std::wstring VyImportBinaryDialog::GetTitle(int assetId, bool checkIn)
{
    const wchar_t* title = L"Import binary";
    if (assetId > 0)
        title = L"Check in asset";
    if (!checkIn)
        title = L"Update asset";
    return Translate(title);
}

bool VyImportBinaryDialog::Run(int assetId, bool checkIn, int infoArgument)
{
    const std::wstring title = GetTitle(assetId, checkIn);
    VyImportBinaryDialog dialog(assetId, checkIn, infoArgument);
    return RunModalDialog(dialog, title, false) == 1;
}

int VyImportBinaryDialog::GetAssetId() const
{
    return assetId_;
}

void VyImportBinaryDialog::FillFileTypes()
{
    for (const ZelBinaryFileType& fileType : GetBinaryFileTypes())
        fileTypeCombo_.AddEntry(juce::String(fileType.name.c_str()), fileType.id);
    fileTypeCombo_.PopulateEntries(false);
}

void VyImportBinaryDialog::FillFromServer()
{
    ZelServerCall call;
    SCGetBinaryInfo command;
    command.SetIntParam0(assetId_);
    command.SetIntParam1(infoArgument_);
    if (!call.Execute(command))
        return;

    nameEditor_.setText(juce::String(command.GetResultString2().c_str()), false);

    const std::wstring editableName = command.GetResultString3();
    if (!editableName.empty())
    {
        editableToggle_.setToggleState(true, juce::dontSendNotification);
        if (checkIn_)
        {
            const int fileType = command.GetResultInt5();
            fileTypeCombo_.setSelectedId(fileType, fileTypeCombo_.getSelectedId() != fileType
                                                       ? juce::sendNotificationSync
                                                       : juce::dontSendNotification);
            stageCombo_.setSelectedId(command.GetResultInt7(), juce::dontSendNotification);
            editableChooser_.setCurrentFile(LocalBinaryFile(editableName), true, juce::sendNotificationAsync);
        }
    }
    else
    {
        editableToggle_.setToggleState(false, juce::sendNotification);
    }

    const std::wstring exchangeName = command.GetResultString4();
    if (command.GetResultBool6())
    {
        exchangeToggle_.setToggleState(true, juce::dontSendNotification);
        useEditableToggle_.setToggleState(true, juce::sendNotification);
    }
    else if (!exchangeName.empty())
    {
        exchangeToggle_.setToggleState(true, juce::dontSendNotification);
        exchangeChooser_.setCurrentFile(LocalBinaryFile(exchangeName), false, juce::dontSendNotification);
    }
    else
    {
        exchangeToggle_.setToggleState(false, juce::sendNotification);
    }
}

void VyImportBinaryDialog::FillStages()
{
    stageCombo_.ClearEntries(juce::dontSendNotification);
    int defaultStage = 0;
    for (const ZelBinaryStageData& stage : ZelGlobalData::GetInstance().GetBinaryStages(fileTypeCombo_.getSelectedId()))
    {
        stageCombo_.AddEntry(juce::String(stage.GetName().c_str()), stage.GetId());
        if (stage.GetFlag6() && defaultStage == 0)
            defaultStage = stage.GetId();
    }
    stageCombo_.PopulateEntries(false);
    if (defaultStage != 0)
        stageCombo_.setSelectedId(defaultStage, juce::dontSendNotification);
}

void VyImportBinaryDialog::EditableToggled()
{
    const bool on = editableToggle_.getToggleState();
    for (juce::Component* control : std::initializer_list<juce::Component*>{
             &editableFileLabel_, &editableChooser_, &fileTypeLabel_, &fileTypeCombo_, &stageLabel_})
        control->setEnabled(on);
    stageCombo_.setEnabled(on && HasStagePrivilege());
    if (on)
    {
        useEditableLabel_.setEnabled(true);
        useEditableToggle_.setEnabled(exchangeToggle_.getToggleState());
        return;
    }
    useEditableLabel_.setEnabled(false);
    useEditableToggle_.setEnabled(false);
    useEditableToggle_.setToggleState(false, juce::sendNotification);
}

void VyImportBinaryDialog::ExchangeToggled()
{
    const bool on = exchangeToggle_.getToggleState();
    if (on)
    {
        useEditableLabel_.setEnabled(editableToggle_.getToggleState());
        useEditableToggle_.setEnabled(editableToggle_.getToggleState());
    }
    else
    {
        useEditableLabel_.setEnabled(false);
        useEditableToggle_.setEnabled(false);
        useEditableToggle_.setToggleState(false, juce::sendNotification);
    }
    exchangeFileLabel_.setEnabled(on);
    exchangeChooser_.setEnabled(on);
}

void VyImportBinaryDialog::UseEditableToggled()
{
    const bool on = useEditableToggle_.getToggleState();
    exchangeFileLabel_.setEnabled(!on);
    exchangeChooser_.setEnabled(!on);
}

void VyImportBinaryDialog::buttonClicked(juce::Button* button)
{
    if (button == &editableToggle_)
        EditableToggled();
    else if (button == &exchangeToggle_)
        ExchangeToggled();
    else if (button == &useEditableToggle_)
        UseEditableToggled();
    else
        VyJuceDialogComponent::buttonClicked(button);
}

void VyImportBinaryDialog::comboBoxChanged(juce::ComboBox* comboBox)
{
    if (comboBox == &fileTypeCombo_)
        FillStages();
}

void VyImportBinaryDialog::filenameComponentChanged(juce::FilenameComponent* chooser)
{
    if (!nameEditor_.isEmpty())
        return;
    nameEditor_.setText(chooser->getCurrentFile().getFileNameWithoutExtension(), true);
}

bool VyImportBinaryDialog::CheckChoices()
{
    if (nameEditor_.isEmpty())
    {
        ShowImportWarning(L"The name cannot be empty.");
        nameEditor_.grabKeyboardFocus();
        return false;
    }
    const bool editable = editableToggle_.getToggleState();
    const bool exchange = exchangeToggle_.getToggleState();
    if (!editable && !exchange)
    {
        ShowImportWarning(L"You must select editable file or exchange file");
        return false;
    }
    if (editable)
    {
        if (!editableChooser_.getCurrentFile().existsAsFile())
        {
            ShowImportWarning(L"Select editable file");
            return false;
        }
        if (fileTypeCombo_.getSelectedId() == 0)
        {
            ShowImportWarning(L"Select file type");
            return false;
        }
        if (stageCombo_.getSelectedId() == 0)
        {
            ShowImportWarning(L"Select stage");
            return false;
        }
    }
    if (exchange && !useEditableToggle_.getToggleState() && !exchangeChooser_.getCurrentFile().existsAsFile())
    {
        ShowImportWarning(L"Select exchange file");
        return false;
    }
    return true;
}

int VyImportBinaryDialog::Import()
{
    const std::wstring name = nameEditor_.getText().toWideCharPointer();
    const int fileType = fileTypeCombo_.getSelectedId();
    const int stage = stageCombo_.getSelectedId();
    const bool editable = editableToggle_.getToggleState();

    std::wstring editablePath;
    if (editable)
    {
        const juce::File chosen = editableChooser_.getCurrentFile();
        editablePath = chosen.getFullPathName().toWideCharPointer();
        StoreLastFolder(chosen);
    }

    std::wstring exchangePath;
    bool exchangeIsEditable = false;
    if (exchangeToggle_.getToggleState())
    {
        exchangeIsEditable = true;
        if (!useEditableToggle_.getToggleState())
        {
            const juce::File chosen = exchangeChooser_.getCurrentFile();
            exchangePath = chosen.getFullPathName().toWideCharPointer();
            if (!editable)
                StoreLastFolder(chosen);
            exchangeIsEditable = false;
            if (exchangePath == editablePath)
            {
                exchangePath.clear();
                exchangeIsEditable = true;
            }
        }
    }

    assetId_ = ImportBinary(assetId_, name, editablePath, fileType, stage, exchangePath, checkIn_,
                            exchangeIsEditable, infoArgument_ != -1, 0, 0);
    return assetId_;
}

bool VyImportBinaryDialog::Validate()
{
    return CheckChoices() && Import() > 0;
}

void VyImportBinaryDialog::resized()
{
    layout_.PerformLayout(GetContentArea());
    VyJuceDialogComponent::resized();
}
