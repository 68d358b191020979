// The attribute list of a style.

#include "host/commands/data/IIntData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleAttributes.h"

#include <map>

namespace hs {

namespace {

class StyleAttributes final : public CPMUnknown<IStyleAttributes> {
public:
  explicit StyleAttributes(IPMUnknown* boss) : CPMUnknown(boss) {}

  IPMUnknown* QueryByClassID(ClassID attribute, PMIID iid) const override {
    auto found = intValues_.find(attribute);
    if (found == intValues_.end()) return nullptr;
    InterfacePtr<IIntData> value(static_cast<IIntData*>(CreateObject(attribute, IID_ITEXTATTRINT)));
    if (!value) return nullptr;
    value->Set(found->second);
    return value->QueryInterface(iid);
  }

  void SetIntAttribute(ClassID attribute, int32 value) override { intValues_[attribute] = value; }

private:
  std::map<ClassID, int32> intValues_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleAttributes, kStyleAttributesImpl);

}  // namespace hs
