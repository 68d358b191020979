/*
 * Keeps the list in a function-local static, so registrars can fill it in any initialisation
 * order.
 */
#include "host/framework/ModuleRegistrations.h"

namespace hs {

std::vector<const ImplementationRegistration*>& ModuleRegistrations::List() {
  static std::vector<const ImplementationRegistration*> list;
  return list;
}

}  // namespace hs
