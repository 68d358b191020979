/*
 * Carries one setting, show insertion points, from the command's data to the session's
 * preferences; announcing the change and building the name from the key given here are left to the
 * base command.
 */
#include "InDesignModel/Core/VyKelSetShowInsertionPointsCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetShowInsertionPointsCmd, kVyKelSetShowInsertionPointsCmdImpl);

VyKelSetShowInsertionPointsCmd::VyKelSetShowInsertionPointsCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetShowInsertionPointsCmdBoss, "0xc1a00kVyKelSetShowInsertionPointsCmdStringKey")
{
}

void VyKelSetShowInsertionPointsCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetShowInsertionPoints(from.GetShowInsertionPoints());
}
