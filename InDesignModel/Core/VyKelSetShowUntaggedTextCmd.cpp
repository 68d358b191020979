/*
 * Moves only the show-untagged-text value when the base command runs Copy, so whatever else the
 * command's data holds never reaches the session; the constructor fixes the broadcast class and
 * name key.
 */
#include "InDesignModel/Core/VyKelSetShowUntaggedTextCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetShowUntaggedTextCmd, kVyKelSetShowUntaggedTextCmdImpl);

VyKelSetShowUntaggedTextCmd::VyKelSetShowUntaggedTextCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetShowUntaggedTextCmdBoss, "0xc1a00kVyKelShowUntaggedTextSequenceStringKey")
{
}

void VyKelSetShowUntaggedTextCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetShowUntaggedText(from.GetShowUntaggedText());
}
