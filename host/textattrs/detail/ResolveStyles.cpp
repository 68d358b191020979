/*
 * Builds the attribute list in force for a text run by laying four layers into one fresh list,
 * from weakest to strongest. ResolveRunAttributes fixes the order of the layers and hands each
 * style to ApplyStyleChain, which follows the based-on links up and then applies them back down.
 * Without a database only the two override lists are applied.
 */
#include "host/textattrs/detail/ResolveStyles.h"

#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleInfo.h"

#include <algorithm>
#include <vector>

namespace hs::textattrs {

namespace {

void ApplyStyleChain(IDataBase* db, UID style, AttributeBossList& into) {
  std::vector<UID> chain;
  // A repeated style ends the walk: A based on B based on A gives the chain A, B, applied as B
  // then A. Starting from kInvalidUID gives an empty chain and leaves the list alone.
  for (UID current = style; current != kInvalidUID && std::find(chain.begin(), chain.end(), current) == chain.end();) {
    chain.push_back(current);
    InterfacePtr<IStyleInfo> info(UIDRef(db, current), IID_ISTYLEINFO);
    current = info ? info->GetBasedOn() : kInvalidUID;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    InterfacePtr<IStyleAttributes> attributes(UIDRef(db, *it), IID_ISTYLEATTRIBUTES);
    if (attributes) into.ApplyAttributes(attributes->GetAttributes().get());
  }
}

}  // namespace

std::shared_ptr<const AttributeBossList> ResolveRunAttributes(IDataBase* db, UID paragraphStyle,
                                                              const AttributeBossList& paragraphOverrides,
                                                              UID characterStyle,
                                                              const AttributeBossList& characterOverrides) {
  auto resolved = std::make_shared<AttributeBossList>();
  if (db) ApplyStyleChain(db, paragraphStyle, *resolved);
  resolved->ApplyAttributes(&paragraphOverrides);
  if (db) ApplyStyleChain(db, characterStyle, *resolved);
  resolved->ApplyAttributes(&characterOverrides);
  return resolved;
}

}  // namespace hs::textattrs
