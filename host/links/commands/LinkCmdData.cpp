// What the link command does (command data).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILinkCmdData.h"

namespace hs {

namespace {

// Carries a link action and its URI into the link command, and the UID of a link made by relinking
// back out.
class LinkCmdData final : public CPMUnknown<ILinkCmdData> {
public:
  explicit LinkCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Leaves newLink_ alone, so a result from an earlier run stays readable until SetNewLink
  // replaces it.
  void Set(Action action, const URI& uri) override {
    action_ = action;
    uri_ = uri;
  }
  Action GetAction() const override { return action_; }
  URI GetURI() const override { return uri_; }
  void SetNewLink(UID link) override { newLink_ = link; }
  UID GetNewLink() const override { return newLink_; }

private:
  Action action_ = kUpdate;
  URI uri_;
  UID newLink_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkCmdData, kLinkCmdDataImpl);

}  // namespace hs
