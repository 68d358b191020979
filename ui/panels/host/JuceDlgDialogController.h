#pragma once
// The controller of a host dialog that shows a JUCE component.

#include "host/dialogs/CDialogController.h"

/**
    As the dialog closes, finds the dialog's VyDialogView (widget 0x186217, at any depth) and
    detaches the JUCE component from its main panel, so that the panel's end leaves it to its owner.
    Host main thread only.
*/
class JuceDlgDialogController : public hs::CDialogController
{
public:
    explicit JuceDlgDialogController(hs::IPMUnknown* boss);
    ~JuceDlgDialogController() override;

    void ClosingDialog() override;
};
