// The interface colours of the host session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/base/HostSettings.h"
#include "host/session/IInterfaceColors.h"

namespace hs {

namespace {

// Reads a colour from the running host's settings at the time of each call and keeps no copy, so
// host settings must exist by then.
class InterfaceColors final : public CPMUnknown<IInterfaceColors> {
public:
  explicit InterfaceColors(IPMUnknown* boss) : CPMUnknown(boss) {}

  void GetRGBComponents(int32 colorNumber, uint16& red, uint16& green, uint16& blue) const override {
    const auto& colors = HostSettings::Running()->interfaceColors;
    auto it = colors.find(colorNumber);
    // An unknown number yields 0, 0, 0: the outputs are assigned on both paths, so callers need
    // not preset them.
    red = it == colors.end() ? 0 : it->second[0];
    green = it == colors.end() ? 0 : it->second[1];
    blue = it == colors.end() ? 0 : it->second[2];
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(InterfaceColors, kInterfaceColorsImpl);

}  // namespace hs
