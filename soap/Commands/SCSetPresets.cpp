/*
 * Sets up command 114 with three slots: id, name and bytes.
 */
#include "soap/Commands/SCSetPresets.h"

SCSetPresets::SCSetPresets(vys__CRequest* request) : SoapCommand(114, request, 3) {}
