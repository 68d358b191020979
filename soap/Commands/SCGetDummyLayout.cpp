/*
 * Sets up command 302 without a slot count; rows are read with GetFlatRow.
 */
#include "soap/Commands/SCGetDummyLayout.h"

SCGetDummyLayout::SCGetDummyLayout(vys__CRequest* request) : SoapCommand(302, request) {}
