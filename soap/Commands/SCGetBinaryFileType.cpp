/*
 * Sets up command 296 without a slot count; callers only read rows back.
 */
#include "soap/Commands/SCGetBinaryFileType.h"

SCGetBinaryFileType::SCGetBinaryFileType(vys__CRequest* request) : SoapCommand(296, request) {}
