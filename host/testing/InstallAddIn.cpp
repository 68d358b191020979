/*
 * Gives a class an extra interface at run time: the factory is registered as an implementation
 * under a fresh ID, then that ID is bound to the class.
 */
#include "host/testing/InstallAddIn.h"

#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/runtime/Host.h"

namespace hs {

bool InstallAddIn(ClassID hostBoss, PMIID iid, std::function<IPMUnknown*(IPMUnknown* boss)> factory) {
  // Static, so the count runs on across hosts: 0x7F180000 first, then 0x7F180001. A refused call
  // uses up no ID.
  static uint32 nextImpl = 0x7F180000;
  Host* host = Host::Get();
  if (!host) return false;
  const ClassDefinition* definition = host->GetClasses().Find(hostBoss);
  if (definition && definition->Find(iid)) return false;
  ImplementationEntry entry;
  entry.id = ImplementationID(nextImpl++);
  entry.create = std::move(factory);
  entry.owner = 0;
  ImplementationID impl = entry.id;
  host->GetImplementations().Add(std::move(entry));
  host->GetClasses().AddInterfaces(hostBoss, {{iid, impl}}, 0);
  return true;
}

}  // namespace hs
