/*
 * Sets up command 136, whose single slot collects the styles document ids.
 */
#include "soap/Commands/SCCheckoutDocStyles.h"

SCCheckoutDocStyles::SCCheckoutDocStyles(vys__CRequest* request) : SoapCommand(136, request, 1) {}
