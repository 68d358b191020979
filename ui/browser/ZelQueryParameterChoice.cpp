/*
 * Keeps the chosen key and its value text, and translates between keys and combo-box ids. The
 * editor lists the choices and reports back through comboBoxChanged, while SetValue takes a key
 * from text without checking that a choice exists for it. The display text is looked up on demand,
 * so it follows later changes to the choices.
 */
#include "ui/browser/ZelQueryParameterChoice.h"

#include "common/VyConversions.h"
#include "common/VyTextUtils.h"
#include "ui/toolkit/ZelComboBox.h"

#include <typeinfo>

ZelQueryParameterChoice::ZelQueryParameterChoice(std::wstring name, int markerFlag)
    : ZelQueryParameter(3, std::move(name), markerFlag)
{
}

ZelQueryParameterChoice::~ZelQueryParameterChoice() = default;

void ZelQueryParameterChoice::AddChoice(int key, const std::wstring& text)
{
    choices_[key] = text;
}

const std::map<int, std::wstring>& ZelQueryParameterChoice::GetChoices() const
{
    return choices_;
}

int ZelQueryParameterChoice::GetKey() const
{
    return key_;
}

std::unique_ptr<juce::Component> ZelQueryParameterChoice::CreateEditor()
{
    auto box = std::make_unique<ZelComboBox>(juce::String());
    box->AddEntry(" ", kBlankId);
    for (const auto& [key, text] : choices_)
        box->AddEntry(juce::String(text.c_str()), key == 0 ? kKeyZeroId : key);
    box->PopulateEntries(true);
    box->addListener(this);
    // With the blank key the box is left without a selection, and key and value text stay as they
    // are.
    if (key_ != kBlankId)
    {
        // Key 0 selects nothing (no entry has id 0), so an unedited choice shows no selection.
        box->setSelectedId(key_, juce::dontSendNotification);
        comboBoxChanged(box.get());
    }
    return box;
}

const std::wstring& ZelQueryParameterChoice::GetDisplayText()
{
    // A key without a choice shows the empty text.
    const auto found = choices_.find(key_);
    return found != choices_.end() ? found->second : GetEmptyText();
}

const std::wstring& ZelQueryParameterChoice::GetValue()
{
    return value_;
}

void ZelQueryParameterChoice::SetValue(const std::wstring& text)
{
    try
    {
        // Parsed before anything is assigned, so a throw leaves key and value text a matching
        // pair.
        key_ = ParseIntForLocale(text, "C");
        value_ = text;
    }
    catch (const std::bad_cast&)
    {
        // key and value text stay
    }
}

std::unique_ptr<ZelQueryParameter> ZelQueryParameterChoice::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterChoice>(GetName(), GetMarkerFlag());
    clone->choices_ = choices_;
    clone->key_ = key_;
    clone->value_ = value_;
    return clone;
}

void ZelQueryParameterChoice::comboBoxChanged(juce::ComboBox* box)
{
    // Id 2147483647 becomes key 0 and id 7 stays key 7. Without a selection the id is 0, which
    // gives key 0 too.
    const int id = box->getSelectedId();
    key_ = id == kKeyZeroId ? 0 : id;
    value_ = FormatNumberForLocale(key_, "C");
}
