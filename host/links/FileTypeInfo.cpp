// The registry's PNG entry (0x1705 on class 0x13C06).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IFileTypeInfo.h"

namespace hs {

namespace {

class FileTypeInfo final : public CPMUnknown<IFileTypeInfo> {
public:
  explicit FileTypeInfo(IPMUnknown* boss) : CPMUnknown(boss) {}

  // 'PNGf' and the host's own creator.
  uint32 GetFileType() const override { return 0x504E4766; }
  uint32 GetFileCreator() const override { return 0x5A454C48; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FileTypeInfo, kFileTypeInfoImpl);

}  // namespace hs
