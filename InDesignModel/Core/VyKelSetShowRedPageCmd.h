#pragma once
// The command that sets the show-red-page preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the show-red-page preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A30 (its class). Name key "0xc1a00kVyKelShowRedPageCmdStringKey".
*/
class VyKelSetShowRedPageCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetShowRedPageCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
