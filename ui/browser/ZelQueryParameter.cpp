/*
 * Holds the fixed identity of a query parameter and neutral defaults for the parts a kind may
 * override. Name, kind code and marker flag are const, so a clone has to receive them through its
 * constructor.
 */
#include "ui/browser/ZelQueryParameter.h"

ZelQueryParameter::ZelQueryParameter(int kindCode, std::wstring name, int markerFlag)
    : kindCode_(kindCode), name_(std::move(name)), markerFlag_(markerFlag)
{
}

ZelQueryParameter::~ZelQueryParameter() = default;

std::unique_ptr<juce::Component> ZelQueryParameter::CreateEditor()
{
    return nullptr;
}

const std::wstring& ZelQueryParameter::GetDisplayText()
{
    // A member rather than a temporary, so the returned reference stays valid as long as the
    // parameter.
    return emptyText_;
}

const std::wstring& ZelQueryParameter::GetValue()
{
    return emptyText_;
}

void ZelQueryParameter::SetValue(const std::wstring&)
{
}

const std::wstring& ZelQueryParameter::GetName() const
{
    return name_;
}

int ZelQueryParameter::GetKindCode() const
{
    return kindCode_;
}

int ZelQueryParameter::GetMarkerFlag() const
{
    return markerFlag_;
}

const std::wstring& ZelQueryParameter::GetEmptyText() const
{
    return emptyText_;
}
