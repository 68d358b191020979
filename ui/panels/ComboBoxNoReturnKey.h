#pragma once
// A combo box of a dialog's form that lets Return confirm the dialog.

#include "ui/toolkit/ZelComboBox.h"

/**
    A ZelComboBox that never consumes Return (key code 13), so the key reaches the enclosing dialog
    and acts as OK; every other key is handled as by ZelComboBox. Message thread only.
*/
class ComboBoxNoReturnKey : public ZelComboBox
{
public:
    explicit ComboBoxNoReturnKey(const juce::String& componentName);
    ~ComboBoxNoReturnKey() override;

    bool keyPressed(const juce::KeyPress& key) override;
};
