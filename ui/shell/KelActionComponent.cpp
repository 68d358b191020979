#include "ui/shell/KelActionComponent.h"

KelActionComponent::KelActionComponent(hs::IPMUnknown* boss) : CActionComponent(boss) {}

KelActionComponent::~KelActionComponent() = default;

void KelActionComponent::RefreshActionStates(hs::IActiveContext*, hs::ActionStateList*, hs::IPMUnknown*,
                                             hs::IPMUnknown*)
{
}

void KelActionComponent::PerformAction(hs::IActiveContext*, hs::ActionID, hs::IPMUnknown*, hs::IPMUnknown*) {}
