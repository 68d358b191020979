#pragma once
// Script property of documents: the raw system record.

#include "host/scripting/CScriptProvider.h"

/**
    'Vyat', a binary stream: a get answers the block under key 0xC1A00 of the document's black-box
    data as it is stored (header and payload; empty when there is none); a set stores the script's
    stream as that block through VyDocBlackBoxXferBytes::StoreStream. A value that is not a stream
    stores nothing and answers the reading's error; a stream that StoreStream refuses stores nothing
    and answers 1. Other properties go to the base provider. Lets no exception out.
*/
class ZelDocScriptProvider final : public hs::CScriptProvider
{
public:
    explicit ZelDocScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
};
