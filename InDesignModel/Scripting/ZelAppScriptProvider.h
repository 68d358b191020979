#pragma once
// Script properties of the application: two read-only texts of the session.

#include "host/scripting/CScriptProvider.h"

/**
    'Vyap' (the login data's preference text 24) and 'Vyaq' (its second math setting), strings read
    through the login-data facade: a get answers them, a set or a request of another kind answers 1.
    Other properties go to the base provider. Lets no exception out (one ERROR line, 1 answered).
*/
class ZelAppScriptProvider final : public hs::CScriptProvider
{
public:
    explicit ZelAppScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
};
