#pragma once
// The command that sets the show-untagged-text preference of the session.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"

/**
    Copies the show-untagged-text preference from the command's IVyKelPreferences to the session's and announces change
    0xC1A21 (its class). Name key "0xc1a00kVyKelShowUntaggedTextSequenceStringKey".
*/
class VyKelSetShowUntaggedTextCmd final : public VyKelPreferencesCommand
{
public:
    explicit VyKelSetShowUntaggedTextCmd(hs::IPMUnknown* boss);

protected:
    void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const override;
};
