// A hyperlink (0x13502, persistent).
//
// Stored form: the name (string), the source and destination UIDs (uint32 each), the
// named-target flag (bool).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class Hyperlink final : public CPMUnknown<IHyperlink> {
public:
  explicit Hyperlink(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetSourceUID() const override { return source_; }
  // Only the UID is stored; the database is the hyperlink's own, so a destination in another
  // database cannot be expressed.
  UIDRef GetDestination() const override { return UIDRef(GetDataBase(), destination_); }
  bool16 IsNamedTarget() const override { return namedTarget_; }
  PMString GetName() const override { return name_; }
  void Set(const PMString& name, UID source, UID destination, bool16 namedTarget) override {
    // Must come before the first assignment, so that the undo snapshot holds the old values.
    PreDirty();
    name_ = name;
    // Follows the assignment, so the stored name ends up untranslatable whatever the caller passed
    // in.
    name_.SetTranslatable(kFalse);
    source_ = source;
    destination_ = destination;
    namedTarget_ = namedTarget;
  }

  // The order of the transfers is the stored form; reordering them would misread existing data.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    // Repeated here because a name read from the stream does not pass through Set.
    name_.SetTranslatable(kFalse);
    stream->XferUInt32(source_);
    stream->XferUInt32(destination_);
    stream->XferBool(namedTarget_);
  }

private:
  PMString name_;
  // Both ends stay invalid until Set or ReadWrite fills them in.
  UID source_ = kInvalidUID;
  UID destination_ = kInvalidUID;
  bool16 namedTarget_ = kFalse;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Hyperlink, kHyperlinkImpl);

}  // namespace hs
