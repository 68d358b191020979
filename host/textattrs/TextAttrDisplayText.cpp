// The display text of a catalogued attribute's value (0x9301), bound on every attribute class.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/ObjectModel.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrDisplayText.h"

namespace hs {

namespace {

// The value interface and text come from the catalogue entry of the boss's class.
class TextAttrDisplayText final : public CPMUnknown<ITextAttrDisplayText> {
public:
  explicit TextAttrDisplayText(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMIID GetValueInterface() const override {
    const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(GetClass(fBoss));
    return entry ? PMIID(entry->valueIID) : kInvalidInterfaceID;
  }
  PMString GetDisplayText(IDataBase* db) const override {
    return DescribeAttributeValue(fBoss, GetClass(fBoss), db);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextAttrDisplayText, kTextAttrDisplayTextImpl);

}  // namespace hs
