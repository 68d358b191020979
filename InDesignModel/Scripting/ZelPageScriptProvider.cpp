/*
 * Exposes a page's stored record to scripts as a stream, in the same way as the document provider
 * but with no key, because the page alone names the block. AccessProperty supplies the reading and
 * storing callbacks, and ZelRecordStreamProperty::Access returns the result.
 */
#include "InDesignModel/Scripting/ZelPageScriptProvider.h"

#include "InDesignModel/Core/VyPageBlackBoxXferBytes.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelRecordStreamProperty.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptRequestData.h"

HS_REGISTER_IMPLEMENTATION(ZelPageScriptProvider, kZelPageScriptProviderImpl);

hs::ErrorCode ZelPageScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("page script property", hs::kFailure, [&]() -> hs::ErrorCode {
        if (request->GetPropertyID() != ZelScriptCode::kPageRecord)
            return CScriptProvider::AccessProperty(request, scriptObject);
        // Held outside the callbacks, which capture it by reference, so reading and storing
        // address the same page.
        const hs::UIDRef page = scriptObject ? scriptObject->GetObjectRef() : hs::UIDRef();
        return ZelRecordStreamProperty::Access(
            *request,
            [&](hs::IScriptRequestData& answer) {
                // The record lives only for this callback, so it is appended before the callback
                // returns.
                VyPageBlackBoxXferBytes record(page);
                answer.AppendReturnData(hs::ScriptData::Stream(record));
            },
            [&](hs::IPMStream* stream) { return VyPageBlackBoxXferBytes::StoreStream(stream, page); });
    });
}
