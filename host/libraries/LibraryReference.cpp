// The library of a library panel entry (0x9812).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/libraries/ILibraryReference.h"

namespace hs {

namespace {

// Holds the library reference of one panel entry in memory; the panel service sets it right after
// creating the entry and reads it back to build the close command.
class LibraryReference final : public CPMUnknown<ILibraryReference> {
public:
  explicit LibraryReference(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Null until SetLibraryRef has been called.
  UIDRef GetLibraryRef() const override { return library_; }
  void SetLibraryRef(const UIDRef& library) override { library_ = library; }

private:
  UIDRef library_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LibraryReference, kLibraryReferenceImpl);

}  // namespace hs
