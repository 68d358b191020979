#include "ui/session/ZelFrontDocContext.h"

namespace {

int gFrontDocumentId = 0;
int gFrontPublicationInstanceId = 0;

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

void ZelFrontDocContext::Clear()
{
    Set(0, 0);
}
