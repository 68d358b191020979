/*
 * Sets up command 100, whose single slot collects the binary ids.
 */
#include "soap/Commands/SCCheckBinaryExist.h"

SCCheckBinaryExist::SCCheckBinaryExist(vys__CRequest* request) : SoapCommand(100, request, 1) {}
