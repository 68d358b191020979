/*
 * Sets up command 44 with one slot; its answer holds two separate lists of the same row type.
 */
#include "soap/Commands/SCGetUserPrivileges.h"

SCGetUserPrivileges::SCGetUserPrivileges(vys__CRequest* request) : SoapCommand(44, request, 1) {}
