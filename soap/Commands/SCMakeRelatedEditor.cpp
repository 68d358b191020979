/*
 * Sets up command 282 with one int slot, which the engine reads from the request it wraps.
 */
#include "soap/Commands/SCMakeRelatedEditor.h"

SCMakeRelatedEditor::SCMakeRelatedEditor(vys__CRequest* request) : SoapCommand(282, request, 1) {}
