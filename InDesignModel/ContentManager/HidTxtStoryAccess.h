#pragma once
// What the hidden-text classes reach in the story that anchors a hidden text.

#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStoryThreadDictRegister.h"

namespace hidtxt
{

/** The story's owned-item strand (class 0x208, interface 0x215); null when it has none. */
inline hs::InterfacePtr<hs::IOwnedItemStrand> OwnedItemStrandOf(const hs::ITextModel* model)
{
    return hs::InterfacePtr<hs::IOwnedItemStrand>(
        model ? static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND))
              : nullptr);
}

/** The story's register of thread dictionaries (0x2FF); null when it has none. */
inline hs::InterfacePtr<hs::ITextStoryThreadDictRegister> DictionaryRegisterOf(const hs::IPMUnknown* model)
{
    return hs::InterfacePtr<hs::ITextStoryThreadDictRegister>(model, hs::IID_ITEXTSTORYTHREADDICTREGISTER);
}

} // namespace hidtxt
