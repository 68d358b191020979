// The menu actions on documents, styles, images and the local login.

#include "ui/shell/KelActionComponent.h"

void KelActionComponent::CheckInAllDocuments() {}
void KelActionComponent::UndoCheckOutAllDocuments() {}
void KelActionComponent::UpdateDocumentStyles(const hs::UIDRef&) {}
void KelActionComponent::GenerateImageDescriptions(const hs::UIDRef&) {}
void KelActionComponent::LocalLogout() {}
void KelActionComponent::SaveSystemCopy(hs::IDocument*) {}
void KelActionComponent::DeveloperTest(hs::IDocument*) {}
