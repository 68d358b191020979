/*
 * Sets up command 137 with four slots, two of them row lists.
 */
#include "soap/Commands/SCCheckinDocStyles.h"

SCCheckinDocStyles::SCCheckinDocStyles(vys__CRequest* request) : SoapCommand(137, request, 4) {}
