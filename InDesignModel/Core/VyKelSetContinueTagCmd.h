#pragma once
// The command that sets the continue-tag preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the continue-tag preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A1F (its class). Name key "0xc1a00kVyKelContinueTagSequenceStringKey".
*/
class VyKelSetContinueTagCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetContinueTagCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
