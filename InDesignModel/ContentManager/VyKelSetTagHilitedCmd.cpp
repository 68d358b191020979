/*
 * Registers the command with the host and supplies its one specific step, Copy, which carries the
 * highlight-tags value across and leaves the target's other preferences as they are.
 */
#include "InDesignModel/ContentManager/VyKelSetTagHilitedCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetTagHilitedCmd, kVyKelSetTagHilitedCmdImpl);

VyKelSetTagHilitedCmd::VyKelSetTagHilitedCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetTagHilitedCmdBoss, "0xc1a00kVyKelSetTagHilitedSequenceStringKey")
{
}

void VyKelSetTagHilitedCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetHighlightTags(from.GetHighlightTags());
}
