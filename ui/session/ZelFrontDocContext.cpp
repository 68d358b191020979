/*
 * Holds four process-wide values about the front document behind static getters and setters. Set
 * changes the two ids and leaves both flags as they were, so code that moves on to another
 * document has to set the flags as well or call Clear first.
 */
#include "ui/session/ZelFrontDocContext.h"

namespace {

int gFrontDocumentId = 0;
int gFrontPublicationInstanceId = 0;
bool gFrontEditableSystemDocument = false;
bool gFrontFramesNotCheckedOut = false;

} // namespace

int ZelFrontDocContext::GetDocumentId()
{
    return gFrontDocumentId;
}

int ZelFrontDocContext::GetPublicationInstanceId()
{
    return gFrontPublicationInstanceId;
}

void ZelFrontDocContext::Set(int documentId, int publicationInstanceId)
{
    gFrontDocumentId = documentId;
    gFrontPublicationInstanceId = publicationInstanceId;
}

bool ZelFrontDocContext::IsEditableSystemDocument()
{
    return gFrontEditableSystemDocument;
}

void ZelFrontDocContext::SetEditableSystemDocument(bool editable)
{
    gFrontEditableSystemDocument = editable;
}

bool ZelFrontDocContext::AreFramesNotCheckedOut()
{
    return gFrontFramesNotCheckedOut;
}

void ZelFrontDocContext::SetFramesNotCheckedOut(bool notCheckedOut)
{
    gFrontFramesNotCheckedOut = notCheckedOut;
}

void ZelFrontDocContext::Clear()
{
    Set(0, 0);
    gFrontEditableSystemDocument = false;
    gFrontFramesNotCheckedOut = false;
}
