// The host's own progress state on the session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/session/IProgressState.h"

namespace hs {

namespace {

class ProgressState final : public CPMUnknown<IProgressState> {
public:
  explicit ProgressState(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetProgressActive(bool16 active) override { Journal::Write("progress", active ? "state on" : "state off"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ProgressState, kProgressStateImpl);

}  // namespace hs
