/*
 * Sets up command 58 with nine slots; the setters here fill 0 to 7, which leaves slot 8 empty.
 */
#include "soap/Commands/SCLogin.h"

SCLogin::SCLogin(vys__CRequest* request) : SoapCommand(58, request, 9) {}
