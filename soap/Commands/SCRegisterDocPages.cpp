/*
 * Sets up command 52 with ten slots, indexes 0 to 9.
 */
#include "soap/Commands/SCRegisterDocPages.h"

SCRegisterDocPages::SCRegisterDocPages(vys__CRequest* request) : SoapCommand(52, request, 10) {}
