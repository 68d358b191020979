#pragma once
// Script property of pages: the raw system record.

#include "host/scripting/CScriptProvider.h"

/**
    'Vyau', a binary stream: as 'Vyat' of documents, over the page's blob (IVyPageData, through
    VyPageBlackBoxXferBytes). Other properties go to the base provider. Lets no exception out.
*/
class ZelPageScriptProvider final : public hs::CScriptProvider
{
public:
    explicit ZelPageScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
};
