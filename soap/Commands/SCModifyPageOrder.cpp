/*
 * Sets up command 207 with three slots, indexes 0 to 2.
 */
#include "soap/Commands/SCModifyPageOrder.h"

SCModifyPageOrder::SCModifyPageOrder(vys__CRequest* request) : SoapCommand(207, request, 3) {}
