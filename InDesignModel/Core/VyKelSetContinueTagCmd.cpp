/*
 * Gives the base command its change class and name key, and a Copy that touches only the continue
 * tag, so the session's other preferences keep their values.
 */
#include "InDesignModel/Core/VyKelSetContinueTagCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetContinueTagCmd, kVyKelSetContinueTagCmdImpl);

VyKelSetContinueTagCmd::VyKelSetContinueTagCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetContinueTagCmdBoss, "0xc1a00kVyKelContinueTagSequenceStringKey")
{
}

void VyKelSetContinueTagCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetContinueTag(from.GetContinueTag());
}
