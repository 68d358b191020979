#include "ui/dam/VyEditBinaryMainComp.h"

#include "common/VyTranslations.h"
#include "session/ZelClientConfig.h"
#include "ui/toolkit/VyMessageBoxes.h"

VyEditBinaryMainComp::VyEditBinaryMainComp()
    : VyJuceDialogComponent(3),
      applicationLabel_("appLabel", juce::String(Translate(L"Application path").c_str())),
      applicationChooser_("mFilenameCmp", juce::File(), true, false, false, juce::String(), juce::String(),
                          juce::String())
{
    addAndMakeVisible(applicationLabel_);
    addAndMakeVisible(applicationChooser_);
    layout_.AddRow(applicationLabel_, applicationChooser_);
}

VyEditBinaryMainComp::~VyEditBinaryMainComp() = default;

void VyEditBinaryMainComp::SetApplication(const std::wstring& path)
{
    const juce::File file = path.empty() ? juce::File()
                                         : juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(path.c_str()));
    applicationChooser_.setCurrentFile(file, true, juce::sendNotificationAsync);
}

void VyEditBinaryMainComp::SetExtension(const std::wstring& extension)
{
    extension_ = extension;
}

juce::File VyEditBinaryMainComp::GetApplication() const
{
    // An empty chooser would answer the working folder.
    if (applicationChooser_.getCurrentFileText().isEmpty())
        return {};
    return applicationChooser_.getCurrentFile();
}

bool VyEditBinaryMainComp::Validate()
{
    const juce::String path = GetApplication().getFullPathName();
    if (path.isNotEmpty()) {
        ZelClientConfig::GetInstance().SetDefaultApp(extension_, path.toWideCharPointer());
        return true;
    }
    ShowMessageBox(2, "Zel", juce::String(Translate(L"Please, select an application to edit the binary.").c_str()));
    return false;
}

void VyEditBinaryMainComp::resized()
{
    layout_.PerformLayout(GetContentArea());
    VyJuceDialogComponent::resized();
}
