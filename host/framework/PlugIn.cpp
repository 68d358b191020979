/*
 * Appends the module's registrations to the caller's list, leaving entries already there in place.
 */
#include "host/framework/PlugIn.h"

#include "host/framework/ModuleRegistrations.h"

namespace hs {

void PlugIn::GetRegistrations(std::vector<const ImplementationRegistration*>& out) const {
  const auto& list = ModuleRegistrations::List();
  out.insert(out.end(), list.begin(), list.end());
}

}  // namespace hs
