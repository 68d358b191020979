/*
 * Exposes the document's stored record to scripts as a stream. AccessProperty works out the
 * document and hands ZelRecordStreamProperty two callbacks, one that appends the stored block to
 * the answer and one that stores a stream the script supplied. Both use the same document and key,
 * so a set replaces the block that a get returns.
 */
#include "InDesignModel/Scripting/ZelDocScriptProvider.h"

#include "InDesignModel/Core/VyDocBlackBoxXferBytes.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelRecordStreamProperty.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptRequestData.h"

HS_REGISTER_IMPLEMENTATION(ZelDocScriptProvider, kZelDocScriptProviderImpl);

namespace {

// The key of the document record in the document's black-box data.
constexpr hs::uint32 kDocumentRecordKey = 0xC1A00;

} // namespace

hs::ErrorCode ZelDocScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("document script property", hs::kFailure, [&]() -> hs::ErrorCode {
        if (request->GetPropertyID() != ZelScriptCode::kDocumentRecord)
            return CScriptProvider::AccessProperty(request, scriptObject);
        // A missing script object gives a default reference, which both callbacks then receive.
        const hs::UIDRef document = scriptObject ? scriptObject->GetObjectRef() : hs::UIDRef();
        return ZelRecordStreamProperty::Access(
            *request,
            [&](hs::IScriptRequestData& answer) {
                // Made inside the callback, so the block is opened only for an answer; the object
                // ends with the callback.
                VyDocBlackBoxXferBytes record(document, kDocumentRecordKey);
                answer.AppendReturnData(hs::ScriptData::Stream(record));
            },
            [&](hs::IPMStream* stream) { return VyDocBlackBoxXferBytes::StoreStream(stream, document, kDocumentRecordKey); });
    });
}
