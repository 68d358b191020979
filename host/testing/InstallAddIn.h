#pragma once
// Installing fake implementations on host bosses, for tests.

#include "host/base/HostIDs.h"

#include <functional>

namespace hs {

class IPMUnknown;

// Makes bosses of the class answer iid with objects the factory makes (from the boss, as a
// registration's create function does); the host deletes them through their virtual destructor.
// False when the class already binds iid. Bosses that already exist pick the add-in up at their
// next query of iid.
bool InstallAddIn(ClassID hostBoss, PMIID iid, std::function<IPMUnknown*(IPMUnknown* boss)> factory);

}  // namespace hs
