// The menu actions on editorial items and frames.

#include "ui/shell/KelActionComponent.h"

void KelActionComponent::CheckOutSelection(hs::IDocument*, bool, bool) {}
void KelActionComponent::CreateEiFromSelection(hs::IDocument*) {}
void KelActionComponent::DetachMasterFrames(hs::IDocument*) {}
void KelActionComponent::RemoveBoxes(const hs::UIDRef&, bool) {}
void KelActionComponent::ChooseInsertionPointEi(hs::IDocument*) {}
void KelActionComponent::CreateInsertionPoint(hs::IDocument*) {}
bool KelActionComponent::CanCreateInsertionPoint(hs::IDocument*) { return false; }
void KelActionComponent::PreviewEi(hs::IDocument*) {}
void KelActionComponent::Commit(hs::IDocument*) {}
void KelActionComponent::VerifyTags(const hs::UIDRef&) {}
void KelActionComponent::ResetPreviewSnapshots() {}
void KelActionComponent::RemoveDeletedEis(const hs::UIDRef&) {}
void KelActionComponent::RemoveOrphanInsertionPoints(const hs::UIDRef&) {}
