#pragma once
// A free-text query parameter.

#include "ui/browser/ZelQueryParameter.h"

/** Kind 1: the value text is whatever the user typed, shown and sent as it is. Its editor is a
    ZelTextEditor. Message thread only. */
class ZelQueryParameterString : public ZelQueryParameter, public juce::TextEditor::Listener
{
public:
    ZelQueryParameterString(std::wstring name, int markerFlag);
    ~ZelQueryParameterString() override;

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    void SetValue(const std::wstring& text) override;
    std::unique_ptr<ZelQueryParameter> Clone() const override;

    void textEditorTextChanged(juce::TextEditor& editor) override;

private:
    std::wstring value_;
};
