#pragma once
// The command that sets the show-insertion-points preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the show-insertion-points preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A4D (its class). Name key "0xc1a00kVyKelSetShowInsertionPointsCmdStringKey".
*/
class VyKelSetShowInsertionPointsCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetShowInsertionPointsCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
