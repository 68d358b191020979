// The session's copy context (0x159).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/scrap/ICopyContext.h"
#include "host/scrap/detail/ScrapCopy.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace hs {

namespace {

// Keeps the open copies as a stack: BeginCopy pushes, EndCopy pops the innermost. After copies
// into A and then B, the first EndCopy closes B and leaves A open.
class CopyContext final : public CPMUnknown<ICopyContext> {
public:
  explicit CopyContext(IPMUnknown* boss) : CPMUnknown(boss) {}

  void BeginCopy(IDataBase* source, IDataBase* target) override {
    open_.push_back({source, target, std::make_unique<scrap::HostHold>(target)});
  }
  void EndCopy() override {
    if (open_.empty()) {
      Journal::Write("copy", "copy context: end without a begin");
      return;
    }
    open_.pop_back();
  }
  // Searches every nesting level, so an outer copy's target still answers true during an inner
  // copy.
  bool16 IsCopyingInto(const IDataBase* target) const override {
    return std::any_of(open_.begin(), open_.end(), [target](const Copy& c) { return c.target == target; }) ? kTrue : kFalse;
  }

private:
  // The hold lasts exactly as long as its entry; the pointer lets entries move when the vector
  // grows without ending it.
  struct Copy {
    IDataBase* source;
    IDataBase* target;
    std::unique_ptr<scrap::HostHold> hold;
  };
  std::vector<Copy> open_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CopyContext, kCopyContextImpl);

}  // namespace hs
