/*
 * Carries the two annotation default values and three four-component colours from the command's
 * data to the session's preferences, when the base command calls Copy.
 */
#include "InDesignModel/Core/VyKelSetAnnotDefaultValuesCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetAnnotDefaultValuesCmd, kVyKelSetAnnotDefaultValuesCmdImpl);

VyKelSetAnnotDefaultValuesCmd::VyKelSetAnnotDefaultValuesCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetAnnotDefaultValuesCmdBoss, "0x186200kVyKelAnnotDefaultValuesKey")
{
}

void VyKelSetAnnotDefaultValuesCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetAnnotDefaultValue1(from.GetAnnotDefaultValue1());
    to.SetAnnotDefaultValue2(from.GetAnnotDefaultValue2());
    // One buffer serves all three colours, so each colour must be written to the target before the
    // next read overwrites it.
    double c[4] = {};
    from.GetAnnotDefaultColour1(c[0], c[1], c[2], c[3]);
    to.SetAnnotDefaultColour1(c[0], c[1], c[2], c[3]);
    from.GetAnnotDefaultColour2(c[0], c[1], c[2], c[3]);
    to.SetAnnotDefaultColour2(c[0], c[1], c[2], c[3]);
    from.GetAnnotDefaultColour3(c[0], c[1], c[2], c[3]);
    to.SetAnnotDefaultColour3(c[0], c[1], c[2], c[3]);
}
