/*
 * Sets up command 294 with three slots, each with its own setter.
 */
#include "soap/Commands/SCRegisterDocBoxes.h"

SCRegisterDocBoxes::SCRegisterDocBoxes(vys__CRequest* request) : SoapCommand(294, request, 3) {}
