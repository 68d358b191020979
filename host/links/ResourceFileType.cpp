// The file type of a link resource (0x11E), read from the resource.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILinkResource.h"
#include "host/links/IResourceFileType.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class ResourceFileType final : public CPMUnknown<IResourceFileType> {
public:
  explicit ResourceFileType(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetFileTypeID() const override {
    InterfacePtr<ILinkResource> resource(this, IID_ILINKRESOURCE);
    return resource ? resource->GetFileTypeID() : 0;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ResourceFileType, kResourceFileTypeImpl);

}  // namespace hs
