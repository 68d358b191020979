// The register of a story's thread dictionaries (0x2FF), kept with the story's text.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStoryThreadDictRegister.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

// Holds no list of its own: each call looks up the text model on the same boss and works on its
// story data. Without a model the changes do nothing and the queries answer kFalse or kInvalidUID.
class StoryThreadDictRegister final : public CPMUnknown<ITextStoryThreadDictRegister> {
public:
  explicit StoryThreadDictRegister(IPMUnknown* boss) : CPMUnknown(boss) {}

  void AddDictionary(UID dictionary) override {
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    // The test reads through GetData first, because EditData marks the story as changed even when
    // nothing is added.
    if (model && dictionary != kInvalidUID && !model->GetData().IsRegistered(dictionary)) model->EditData().Register(dictionary);
  }
  void RemoveDictionary(UID dictionary) override {
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    // An unregistered dictionary, kInvalidUID included unless it is registered, leaves the story
    // unmarked.
    if (model && model->GetData().IsRegistered(dictionary)) model->EditData().Unregister(dictionary);
  }
  bool16 IsRegistered(UID dictionary) const override {
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    return model && model->GetData().IsRegistered(dictionary) ? kTrue : kFalse;
  }
  UID GetFollowingDictionary(UID dictionary) const override {
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    return model ? model->GetData().FollowingDictionary(dictionary) : kInvalidUID;
  }
};

}  // namespace

// Not registered as persistent, since the object has no state to store.
HS_REGISTER_IMPLEMENTATION(StoryThreadDictRegister, kStoryThreadDictRegisterImpl);

}  // namespace hs
