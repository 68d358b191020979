/*
 * Sets up command 283 with three slots: document id, width and height.
 */
#include "soap/Commands/SCCreateRelatedEditorDocument.h"

SCCreateRelatedEditorDocument::SCCreateRelatedEditorDocument(vys__CRequest* request)
  : SoapCommand(283, request, 3)
{
}
