// The settings of the inline set-up command (0x23B).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/text/commands/IInlineSettingsData.h"

namespace hs {

namespace {

class InlineSettingsData final : public CPMUnknown<IInlineSettingsData> {
public:
  explicit InlineSettingsData(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Sets all three values together, keeping its own copy of the text; the reference GetText
  // returns shows the new text after a later call.
  void Set(int32 first, int32 second, const PMString& text) override {
    first_ = first;
    second_ = second;
    text_ = text;
  }
  int32 GetFirst() const override { return first_; }
  int32 GetSecond() const override { return second_; }
  const PMString& GetText() const override { return text_; }

private:
  int32 first_ = 0;
  int32 second_ = 0;
  PMString text_;
};

}  // namespace

// TextResources.cpp binds this ID on kInlineSetupCmdBoss, beside a command implemented by
// kNothingCmdImpl.
HS_REGISTER_IMPLEMENTATION(InlineSettingsData, kInlineSettingsDataImpl);

}  // namespace hs
