#include "ui/dam/VyDAMScrapData.h"

#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyDAMScrapData, kVyDAMScrapDataImpl);
