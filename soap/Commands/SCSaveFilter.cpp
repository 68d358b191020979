/*
 * Sets up command 192 with one slot for the filter row.
 */
#include "soap/Commands/SCSaveFilter.h"

SCSaveFilter::SCSaveFilter(vys__CRequest* request) : SoapCommand(192, request, 1) {}
