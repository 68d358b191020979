#pragma once
// The dialog in which the user picks the program that edits files of one extension.

#include <string>

#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"

/**
    OK and Cancel under one row: the label "appLabel" ("Application path") and the file chooser
    "mFilenameCmp" (an existing file to open, its name editable, no wildcard). OK stores the chosen
    path as the extension's default program ("<extension>.DefaultApp", saved at once); without a
    path it warns and stays open. The caller sizes it (460 x 80 when editing an asset). Main thread
    only.
*/
class VyEditBinaryMainComp : public VyJuceDialogComponent
{
public:
    VyEditBinaryMainComp();
    ~VyEditBinaryMainComp() override;

    /** Shows the path in the chooser (added to its recent list). */
    void SetApplication(const std::wstring& path);
    /** The extension (without its dot) whose program is chosen. */
    void SetExtension(const std::wstring& extension);
    /** The chooser's current file; none while the chooser is empty. */
    juce::File GetApplication() const;

    bool Validate() override;
    void resized() override;

private:
    std::wstring extension_;
    ZelLabel applicationLabel_;
    juce::FilenameComponent applicationChooser_;
    ZelFormLayout layout_;
};
