#pragma once
// The command that sets the annotation default values 1 and 2 and the three default colours of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the annotation default values 1 and 2 and the three default colours from the command's IVyKelPreferences to the session's and announces change
    0xC1A44 (its class). Name key "0x186200kVyKelAnnotDefaultValuesKey".
*/
class VyKelSetAnnotDefaultValuesCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetAnnotDefaultValuesCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
