#pragma once
// A query parameter chosen from a list of keyed texts.

#include "ui/browser/ZelQueryParameter.h"

#include <map>

/**
    Kind 3: one key out of the choices, sent as decimal text ("0" until something is chosen). The
    editor is a ZelComboBox with a blank entry " " (id -2147483648, sent as "-2147483648") and one
    entry per choice sorted by text; key 0 is listed under id 2147483647, since a combo-box id cannot
    be 0, and read back as 0. The display text is the text of the current key's choice, or empty.
    Message thread only.
*/
class ZelQueryParameterChoice : public ZelQueryParameter, public juce::ComboBox::Listener
{
public:
    static constexpr int kBlankId = -2147483647 - 1;
    static constexpr int kKeyZeroId = 2147483647;

    ZelQueryParameterChoice(std::wstring name, int markerFlag);
    ~ZelQueryParameterChoice() override;

    /** Adds a choice, or replaces the text of an existing key. */
    void AddChoice(int key, const std::wstring& text);
    const std::map<int, std::wstring>& GetChoices() const;
    int GetKey() const;

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    /** Key and value text from a decimal text; nothing changes when it does not parse. */
    void SetValue(const std::wstring& text) override;
    std::unique_ptr<ZelQueryParameter> Clone() const override;

    void comboBoxChanged(juce::ComboBox* box) override;

private:
    std::map<int, std::wstring> choices_;
    int key_ = 0;
    std::wstring value_ = L"0";
};
