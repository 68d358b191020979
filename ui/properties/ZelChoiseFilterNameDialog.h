#pragma once
// The dialog that asks for the name under which the filter's current values are saved.

#include <string>

#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

/**
    OK and Cancel under one row: the label "lbTemplateName" ("Filter Name:") and the editor
    "teTemplateName" that starts with the initial name. OK refuses an empty name with a warning.
    340 x 100. Main thread only.
*/
class ZelChoiseFilterNameDialog : public VyJuceDialogComponent
{
public:
    explicit ZelChoiseFilterNameDialog(const std::wstring& initialName);
    ~ZelChoiseFilterNameDialog() override;

    /** The editor's text. */
    std::wstring GetName() const;

    bool Validate() override;
    void resized() override;

private:
    ZelLabel label_;
    ZelTextEditor editor_;
    ZelFormLayout layout_;
};
