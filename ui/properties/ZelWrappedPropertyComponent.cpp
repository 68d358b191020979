/*
 * Forwards every value operation to a single body component, which holds the widgets. Until
 * SetBody has run there is no body, and the forwarding methods would dereference null.
 */
#include "ui/properties/ZelWrappedPropertyComponent.h"

ZelWrappedPropertyComponent::ZelWrappedPropertyComponent(const ZelProperty& property)
    : ZelPropertyComponent(property, kRowHeight)
{
}

ZelWrappedPropertyComponent::~ZelWrappedPropertyComponent() = default;

void ZelWrappedPropertyComponent::SetBody(std::unique_ptr<ZelPropertyBody> body)
{
    // Ownership is taken first, then the body is shown, and its operator component, possibly null,
    // is registered with the base editor.
    body_ = std::move(body);
    addAndMakeVisible(*body_);
    SetOperatorComponent(body_->GetOperator());
}

void ZelWrappedPropertyComponent::ApplyToProperty()
{
    body_->ApplyToProperty();
}

bool ZelWrappedPropertyComponent::IsModified()
{
    return body_->IsModified();
}

void ZelWrappedPropertyComponent::AcceptValue()
{
    body_->AcceptValue();
}

void ZelWrappedPropertyComponent::RevertValue()
{
    body_->RevertValue();
}

void ZelWrappedPropertyComponent::SetValueText(const std::wstring& value, const std::wstring& secondValue)
{
    body_->SetValueText(value, secondValue);
}
