/*
 * Narrows the shared preference command to the show-red-page setting: Copy moves that one value,
 * and the constructor supplies the class to broadcast and the key of the name.
 */
#include "InDesignModel/Core/VyKelSetShowRedPageCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetShowRedPageCmd, kVyKelSetShowRedPageCmdImpl);

VyKelSetShowRedPageCmd::VyKelSetShowRedPageCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetShowRedPageCmdBoss, "0xc1a00kVyKelShowRedPageCmdStringKey")
{
}

void VyKelSetShowRedPageCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetShowRedPage(from.GetShowRedPage());
}
