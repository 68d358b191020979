/*
 * Sets up command 240 with three slots, all of them ints.
 */
#include "soap/Commands/SCGetPagePrintPreset.h"

SCGetPagePrintPreset::SCGetPagePrintPreset(vys__CRequest* request) : SoapCommand(240, request, 3) {}
