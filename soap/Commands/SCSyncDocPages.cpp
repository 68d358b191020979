/*
 * Sets up command 53 with seven slots, 0 to 6, each with a setter.
 */
#include "soap/Commands/SCSyncDocPages.h"

SCSyncDocPages::SCSyncDocPages(vys__CRequest* request) : SoapCommand(53, request, 7) {}
