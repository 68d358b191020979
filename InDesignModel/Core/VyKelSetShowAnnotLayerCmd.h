#pragma once
// The command that sets the show-annotation-layer preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the show-annotation-layer preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A3A (its class). Name key "0x186200kVyKelShowAnnotLayerKey".
*/
class VyKelSetShowAnnotLayerCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetShowAnnotLayerCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
