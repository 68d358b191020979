#pragma once
// Resolving the formatting of a text run (host-internal).

#include "host/text/AttributeBossList.h"

#include <memory>

namespace hs {

class IDataBase;

namespace textattrs {

// The attributes in force for a paragraph run and a character run: the paragraph style's
// based-on chain (farthest first), the paragraph run's overrides, the character style's chain
// and the character run's overrides; later entries replace earlier ones of the same class. A
// chain that loops is followed until a style repeats.
std::shared_ptr<const AttributeBossList> ResolveRunAttributes(IDataBase* db, UID paragraphStyle,
                                                              const AttributeBossList& paragraphOverrides,
                                                              UID characterStyle,
                                                              const AttributeBossList& characterOverrides);

}  // namespace textattrs
}  // namespace hs
