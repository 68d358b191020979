#pragma once
// Script properties of MathML frames.

#include "host/scripting/CScriptProvider.h"

/**
    On page items, through KelPageItem: 'Vyar' (boolean, whether the frame holds a formula) and
    'Vyas' (string, the formula's MathML, kept as UTF-8 in the frame's math record). A value of the
    wrong type answers the reading's error and changes nothing; a request that is neither get nor
    set answers 1. Other properties go to the base provider. Lets no exception out.
*/
class ZelMathmlScriptProvider final : public hs::CScriptProvider
{
public:
    explicit ZelMathmlScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
};
