/*
 * Sets up command 284 with three slots, the last for the file.
 */
#include "soap/Commands/SCUploadEditorDocument.h"

SCUploadEditorDocument::SCUploadEditorDocument(vys__CRequest* request)
  : SoapCommand(284, request, 3)
{
}
