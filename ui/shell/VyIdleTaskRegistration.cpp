// The idle task's registration with the host: the task lives in the orders library, below the shell,
// and the plug-in takes only the shell whole.

#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/orders/VyIdleTask.h"

HS_REGISTER_IMPLEMENTATION(VyIdleTask, kVyIdleTaskImpl);
