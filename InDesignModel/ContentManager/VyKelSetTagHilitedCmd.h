#pragma once
// The command that sets the highlight-tags preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the highlight-tags preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A0B (its class). Name key "0xc1a00kVyKelSetTagHilitedSequenceStringKey".
*/
class VyKelSetTagHilitedCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetTagHilitedCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
