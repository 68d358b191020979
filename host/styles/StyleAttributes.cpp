// The attribute list of a style.
//
// Stored form: the attribute list's stored form (AttributeBossList::Write).

#include "host/commands/data/IIntData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/IPMStream.h"
#include "host/styles/IStyleAttributes.h"
#include "host/text/AttributeBossList.h"

#include <atomic>

namespace hs {

namespace {

// One counter serves the styles of the whole process, so a change to one style also makes composed
// styles built from others look stale. It is atomic so that concurrent bumps are not lost.
std::atomic<uint64_t> gStyleGeneration{1};

// Holds the list as an immutable snapshot: a change builds a new list and swaps the pointer, so a
// list handed out by GetAttributes keeps its contents.
class StyleAttributes final : public CPMUnknown<IStyleAttributes> {
public:
  explicit StyleAttributes(IPMUnknown* boss) : CPMUnknown(boss), attributes_(std::make_shared<AttributeBossList>()) {}

  IPMUnknown* QueryByClassID(ClassID attribute, PMIID iid) const override { return attributes_->QueryByClassID(attribute, iid); }

  void SetIntAttribute(ClassID attribute, int32 value) override {
    InterfacePtr<IIntData> made(static_cast<IIntData*>(CreateObject(attribute, IID_ITEXTATTRINT)));
    // A class that yields no integer interface leaves the style as it was.
    if (!made) return;
    made->Set(value);
    ApplyAttribute(made);
  }

  std::shared_ptr<const AttributeBossList> GetAttributes() const override { return attributes_; }

  void ApplyAttribute(const IPMUnknown* attribute) override {
    auto changed = std::make_shared<AttributeBossList>(*attributes_);
    changed->ApplyAttribute(attribute);
    Replace(std::move(changed));
  }

  void SetAttributes(const AttributeBossList& attributes) override { Replace(std::make_shared<AttributeBossList>(attributes)); }

  // Loading fills a fresh list before swapping it in. It bumps the generation as Replace does, but
  // does not call PreDirty.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      attributes_->Write(stream);
      return;
    }
    auto read = std::make_shared<AttributeBossList>();
    read->Read(stream);
    attributes_ = std::move(read);
    IStyleAttributes::BumpGeneration();
  }

private:
  void Replace(std::shared_ptr<AttributeBossList> attributes) {
    // PreDirty runs while the old list is still in place. The bump follows the swap, so code that
    // sees the new number finds the new list.
    PreDirty();
    attributes_ = std::move(attributes);
    IStyleAttributes::BumpGeneration();
  }

  // Replaced, never changed in place: composed styles may still hold the old list.
  std::shared_ptr<const AttributeBossList> attributes_;
};

}  // namespace

uint64_t IStyleAttributes::GetGeneration() { return gStyleGeneration.load(); }
void IStyleAttributes::BumpGeneration() { ++gStyleGeneration; }

HS_REGISTER_PERSISTENT_IMPLEMENTATION(StyleAttributes, kStyleAttributesImpl);

}  // namespace hs
