// A link resource (persistent).
//
// Stored form: the URI (string, UTF-8) and the file-type identifier (int32).

#include "host/base/PMString.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILinkResource.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Holds the URI of a linked file and the identifier of the file's type, and moves both through one
// ReadWrite. The setters call PreDirty before they change a field, and a resource whose type was
// never set answers 0.
class LinkResource final : public CPMUnknown<ILinkResource> {
public:
  explicit LinkResource(IPMUnknown* boss) : CPMUnknown(boss) {}

  URI GetURI() const override { return uri_; }
  void SetURI(const URI& uri) override {
    PreDirty();
    uri_ = uri;
  }
  int32 GetFileTypeID() const override { return type_; }
  void SetFileTypeID(int32 type) override {
    PreDirty();
    type_ = type;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // The stream transfers strings as PMString, so the URI goes through a temporary one. When
    // writing, it is only a copy; when reading, its text has to be turned back into uri_.
    PMString text(uri_.GetURI());
    text.SetTranslatable(kFalse);
    stream->XferString(text);
    if (stream->IsReading()) uri_ = URI(text.GetUTF8String());
    stream->XferInt32(type_);
  }

private:
  URI uri_;
  int32 type_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(LinkResource, kLinkResourceImpl);

}  // namespace hs
