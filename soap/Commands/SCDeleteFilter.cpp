/*
 * Sets up command 193, whose single slot takes the filter id.
 */
#include "soap/Commands/SCDeleteFilter.h"

SCDeleteFilter::SCDeleteFilter(vys__CRequest* request) : SoapCommand(193, request, 1) {}
