// Converting files to URIs (0x16204).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IURIUtils.h"

namespace hs {

namespace {

// Gives the host's file-to-URI conversion as an interface and holds no state.
class URIUtils final : public CPMUnknown<IURIUtils> {
public:
  explicit URIUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // An empty file is refused and leaves uri as the caller had it.
  bool16 IDFileToURI(const IDFile& file, URI& uri) const override {
    if (file.IsEmpty()) return kFalse;
    uri = URI::FromFile(file);
    return kTrue;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(URIUtils, kURIUtilsImpl);

}  // namespace hs
