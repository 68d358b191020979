/*
 * A get goes straight to the caller's callback; a set is unpacked from request value to bytes to
 * read stream, and the first step that fails ends it.
 */
#include "InDesignModel/Scripting/ZelRecordStreamProperty.h"

#include "host/objects/InterfacePtr.h"
#include "host/scripting/IScriptRequestData.h"
#include "host/streams/IPMStream.h"
#include "host/streams/IXferBytes.h"
#include "host/streams/StreamUtil.h"

hs::ErrorCode ZelRecordStreamProperty::Access(hs::IScriptRequestData& request,
                                              const std::function<void(hs::IScriptRequestData&)>& get,
                                              const std::function<bool(hs::IPMStream*)>& store)
{
    if (request.IsPropertyGet()) {
        get(request);
        // The get callback returns nothing, so it can signal a failure only by throwing.
        return hs::kSuccess;
    }
    if (!request.IsPropertyPut())
        return hs::kFailure;
    hs::ScriptData value;
    if (const hs::ErrorCode read = request.ExtractRequestData(request.GetPropertyID(), value); read != hs::kSuccess)
        return read;
    hs::IXferBytes* bytes = nullptr;
    if (const hs::ErrorCode read = value.GetStream(&bytes); read != hs::kSuccess)
        return read;
    // Released on return, so store must finish reading before it answers.
    const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamRead(bytes, hs::kTrue));
    return store(stream.get()) ? hs::kSuccess : hs::kFailure;
}
