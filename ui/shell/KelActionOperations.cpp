/*
 * Binds each replaceable client operation to its real function and keeps the single table through
 * which the menu actions reach them.
 */
#include "ui/shell/KelActionOperations.h"

#include "commonZi/ZelMergeDoc.h"
#include "ui/client/ZelDocumentOperations.h"

namespace {

KelActionOperations RealOperations()
{
    return {
        .checkInActiveDocument = [](bool revision, bool layout, bool content)
        { CheckInActiveDocument(revision, layout, content); },
        .undoCheckOutActiveDocument = [] { UndoCheckOutActiveDocument(); },
        .importDocumentStyles = [](KelDocument& document) { ImportDocumentStyles(document); },
        .uploadDocumentImages = [] { UploadDocumentImages(); },
        .mergeServerVersion = [](std::int32_t documentId) { ZelMergeDoc().MergeServerVersion(documentId); },
    };
}

}  // namespace

KelActionOperations& KelActionOperations::Current()
{
    // Built on the first call and kept until the program ends, so whatever is put in through the
    // returned reference is what later callers get.
    static KelActionOperations current = RealOperations();
    return current;
}
