/*
 * Registers the handler class with the host under its implementation ID.
 */
#include "ui/dam/VyDAMDEHandler.h"

#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyDAMDEHandler, kVyDAMDEHandlerImpl);
