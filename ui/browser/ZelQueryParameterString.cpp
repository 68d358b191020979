/*
 * One string, value_, serves as value and display text alike. Each editor from CreateEditor starts
 * with it and writes every change back through textEditorTextChanged, so no separate commit step
 * exists.
 */
#include "ui/browser/ZelQueryParameterString.h"

#include "ui/toolkit/ZelTextEditor.h"

ZelQueryParameterString::ZelQueryParameterString(std::wstring name, int markerFlag)
    : ZelQueryParameter(1, std::move(name), markerFlag)
{
}

ZelQueryParameterString::~ZelQueryParameterString() = default;

std::unique_ptr<juce::Component> ZelQueryParameterString::CreateEditor()
{
    auto editor = std::make_unique<ZelTextEditor>(juce::String(), 0);
    // The editor is given a pointer to this parameter, so the parameter must stay alive while the
    // editor can still report changes.
    editor->addListener(this);
    editor->setText(juce::String(value_.c_str()), true);
    return editor;
}

const std::wstring& ZelQueryParameterString::GetDisplayText()
{
    return value_;
}

const std::wstring& ZelQueryParameterString::GetValue()
{
    return value_;
}

void ZelQueryParameterString::SetValue(const std::wstring& text)
{
    value_ = text;
}

std::unique_ptr<ZelQueryParameter> ZelQueryParameterString::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterString>(GetName(), GetMarkerFlag());
    // Only the text is carried over; an open editor goes on writing to the original.
    clone->value_ = value_;
    return clone;
}

void ZelQueryParameterString::textEditorTextChanged(juce::TextEditor& editor)
{
    value_ = editor.getText().toWideCharPointer();
}
