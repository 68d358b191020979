#pragma once
// Running host operations inside a command the plug-ins react to.

#include "host/base/HostIDs.h"
#include "host/base/UIDList.h"

#include <functional>

namespace hs {

// Processes an inert command of the class (0xF0C, 0x21C, 0x212, 0x170F, 0x250C or 0x2C1E) over the
// items, running fn while it is processed, so that what fn's operations announce (items-added) arrives
// nested in it. The command's result.
ErrorCode RunInsideCommand(ClassID commandClass, const UIDList& items, std::function<void()> fn);

}  // namespace hs
