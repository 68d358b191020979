/*
 * Sets up command 162, whose single slot is filled as a list.
 */
#include "soap/Commands/SCDeleteLibraries.h"

SCDeleteLibraries::SCDeleteLibraries(vys__CRequest* request) : SoapCommand(162, request, 1) {}
