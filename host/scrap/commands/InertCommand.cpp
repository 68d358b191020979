// The commands the plug-ins react to that no host operation issues (0xF0C, 0x21C, 0x212, 0x170F,
// 0x250C, 0x2C1E): they change nothing; RunInsideCommand has one run code while it is processed, so
// that what that code announces arrives nested in it.

#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scrap/ScrapIDs.h"
#include "host/scrap/detail/InertCommand.h"

#include <utility>

namespace hs {

namespace scrap {

std::function<void()>& InsideRun() {
  static std::function<void()> run;
  return run;
}

}  // namespace scrap

namespace {

class InertCommand final : public Command {
public:
  explicit InertCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    std::function<void()> run = std::exchange(scrap::InsideRun(), nullptr);
    if (run) run();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(InertCommand, kInertCmdImpl);

}  // namespace hs
