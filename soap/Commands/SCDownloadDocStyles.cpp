/*
 * Sets up command 140, whose single slot is filled as a list.
 */
#include "soap/Commands/SCDownloadDocStyles.h"

SCDownloadDocStyles::SCDownloadDocStyles(vys__CRequest* request) : SoapCommand(140, request, 1) {}
