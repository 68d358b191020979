/*
 * Edits a folder path through a chooser and, in filter mode, an operator combo beside it. A folder
 * picked by the user is written to the owner's property and announced at once, while the accepted
 * path stays behind so that the change counts as modified until AcceptValue. Paths set from code
 * go through ShowPath, which does not notify, and are then accepted.
 */
#include "ui/properties/ZelPathPropertyComponent.h"

#include "ui/properties/detail/EditorWidgets.h"

using zel::properties::detail::ToJuce;
using zel::properties::detail::ToWide;

namespace
{
constexpr int kPathKinds = 32;
} // namespace

ZelPathPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelPathPropertyComponent& owner,
                                                                            bool filterMode)
    : owner_(owner),
      chooser_("path", juce::File(), false, true, false, "*.*", juce::String(), juce::String())
{
    ShowPath(owner.GetProperty().GetTextValue());
    chooser_.setEnabled(owner.GetProperty().IsEditable());
    chooser_.addListener(this);
    addAndMakeVisible(chooser_);
    if (filterMode)
    {
        // Must follow the setEnabled call above: the operator starts at Unused and disables the
        // chooser. No second field is needed, as Between is not offered for kind 32.
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kPathKinds, &chooser_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // Takes the path as shown, so a stored relative path, which shows as nothing, does not count
    // as modified.
    AcceptValue();
}

ZelPathPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    chooser_.removeListener(this);
}

void ZelPathPropertyComponent::InternalWrapperComponent::ShowPath(const std::wstring& path)
{
    // A path that is not absolute cannot name a folder here: the chooser shows nothing for it.
    const juce::String text = ToJuce(path);
    const juce::File file = juce::File::isAbsolutePath(text) ? juce::File(text) : juce::File();
    // Without a notification filenameComponentChanged does not run, so showing a path neither
    // writes the property nor moves the revert path.
    chooser_.setCurrentFile(file, false, juce::dontSendNotification);
}

std::wstring ZelPathPropertyComponent::InternalWrapperComponent::GetShownPath() const
{
    return ToWide(chooser_.getCurrentFileText());
}

void ZelPathPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetTextValue(GetShownPath());
}

bool ZelPathPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return GetShownPath() != acceptedPath_;
}

void ZelPathPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    acceptedPath_ = revertPath_ = GetShownPath();
}

void ZelPathPropertyComponent::InternalWrapperComponent::RevertValue()
{
    ShowPath(revertPath_);
    AcceptValue();
}

void ZelPathPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    // The second value is ignored, as a path has one field. The property is written directly,
    // without NotifyValueChanged.
    ShowPath(value);
    AcceptValue();
    ApplyToProperty();
}

void ZelPathPropertyComponent::InternalWrapperComponent::resized()
{
    // The chooser first takes the whole area; in filter mode LayOut then shrinks it to make room
    // for the operator.
    chooser_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelPathPropertyComponent::InternalWrapperComponent::filenameComponentChanged(juce::FilenameComponent*)
{
    // If A was accepted and the user picks B, the revert path becomes A and IsModified turns true.
    // The property holds B before the owner is notified, so whoever reacts reads the new value.
    revertPath_ = acceptedPath_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelPathPropertyComponent::ZelPathPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelPathPropertyComponent::~ZelPathPropertyComponent() = default;
