/*
 * Sets up command 268, whose single slot collects the definition rows.
 */
#include "soap/Commands/SCExecuteDynamicQuery.h"

SCExecuteDynamicQuery::SCExecuteDynamicQuery(vys__CRequest* request) : SoapCommand(268, request, 1) {}
