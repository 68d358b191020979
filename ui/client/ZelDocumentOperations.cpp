#include "ui/client/ZelDocumentOperations.h"

void CheckInActiveDocument(bool, bool, bool) {}
void UndoCheckOutActiveDocument() {}
void ImportDocumentStyles(KelDocument&) {}
void UploadDocumentImages() {}
void CheckIn(KelDocument&, bool, bool, bool) {}
void UndoCheckOut(KelDocument&) {}
void DropDeletedEis(KelDocument&) {}
