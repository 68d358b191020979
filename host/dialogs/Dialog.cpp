// The fields of an open host dialog (0x601).

#include "host/dialogs/IDialog.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

#include <map>

namespace hs {

namespace {

// Holds the texts in memory for as long as the object lives; setting a field again replaces its
// text.
class Dialog final : public CPMUnknown<IDialog> {
public:
  explicit Dialog(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::string GetField(WidgetID widget) const override {
    // A lookup that adds no entry; a field never set reads the same as one set to empty.
    auto it = fields_.find(widget);
    return it == fields_.end() ? std::string() : it->second;
  }
  void SetField(WidgetID widget, const std::string& text) override { fields_[widget] = text; }

private:
  std::map<WidgetID, std::string> fields_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(Dialog, kDialogImpl);

}  // namespace hs
