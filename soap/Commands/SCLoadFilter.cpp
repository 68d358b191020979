/*
 * Sets up command 191 with three slots, two ints and a bool.
 */
#include "soap/Commands/SCLoadFilter.h"

SCLoadFilter::SCLoadFilter(vys__CRequest* request) : SoapCommand(191, request, 3) {}
