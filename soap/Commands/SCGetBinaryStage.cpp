/*
 * Sets up command 297 with one slot, which narrows the stages to one file type.
 */
#include "soap/Commands/SCGetBinaryStage.h"

SCGetBinaryStage::SCGetBinaryStage(vys__CRequest* request) : SoapCommand(297, request, 1) {}
