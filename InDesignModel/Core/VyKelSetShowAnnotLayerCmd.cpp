/*
 * Carries the show-annotation-layer setting to the session; the class passed to the base
 * constructor is also the one broadcast, which lets observers tell this change from other
 * preference changes.
 */
#include "InDesignModel/Core/VyKelSetShowAnnotLayerCmd.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyKelSetShowAnnotLayerCmd, kVyKelSetShowAnnotLayerCmdImpl);

VyKelSetShowAnnotLayerCmd::VyKelSetShowAnnotLayerCmd(hs::IPMUnknown* boss)
    : VyKelPreferencesCommand(boss, kVyKelSetShowAnnotLayerCmdBoss, "0x186200kVyKelShowAnnotLayerKey")
{
}

void VyKelSetShowAnnotLayerCmd::Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const
{
    to.SetShowAnnotLayer(from.GetShowAnnotLayer());
}
