/*
 * Sets up command 160 with two slots, an id list and a flag.
 */
#include "soap/Commands/SCCheckoutLibraries.h"

SCCheckoutLibraries::SCCheckoutLibraries(vys__CRequest* request) : SoapCommand(160, request, 2) {}
