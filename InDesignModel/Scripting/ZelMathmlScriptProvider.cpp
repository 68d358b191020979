/*
 * Reads and writes a frame's math flag and its MathML text through a KelPageItem made for the
 * request. Both properties share one path in AccessProperty, which splits by code only where the
 * value's type matters. The flag and the text are set independently: storing MathML makes no call
 * to set the flag, and a script that wants both sets both.
 */
#include "InDesignModel/Scripting/ZelMathmlScriptProvider.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "commonZi/KelPageItem.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptRequestData.h"

HS_REGISTER_IMPLEMENTATION(ZelMathmlScriptProvider, kZelMathmlScriptProviderImpl);

hs::ErrorCode ZelMathmlScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("MathML script property", hs::kFailure, [&]() -> hs::ErrorCode {
        const hs::ScriptID property = request->GetPropertyID();
        if (property != ZelScriptCode::kIsMath && property != ZelScriptCode::kMathML)
            return CScriptProvider::AccessProperty(request, scriptObject);
        // Made only for the two math codes; a null script object yields an item over a default
        // reference.
        KelPageItem item(scriptObject ? scriptObject->GetObjectRef() : hs::UIDRef());
        if (request->IsPropertyGet()) {
            request->AppendReturnData(property == ZelScriptCode::kIsMath
                                          ? hs::ScriptData::Boolean(item.IsMath())
                                          : hs::ScriptData::String(hs::PMString(std::string_view(item.GetMathML()))));
            return hs::kSuccess;
        }
        if (!request->IsPropertyPut())
            return hs::kFailure;
        hs::ScriptData value;
        // The property code doubles as the key of the value, so one extraction serves both
        // properties.
        if (const hs::ErrorCode read = request->ExtractRequestData(property, value); read != hs::kSuccess)
            return read;
        if (property == ZelScriptCode::kIsMath) {
            hs::bool16 isMath = hs::kFalse;
            // The type is checked before the setter runs, so a mismatch returns with the item
            // unchanged.
            if (const hs::ErrorCode read = value.GetBoolean(&isMath); read != hs::kSuccess)
                return read;
            item.SetIsMath(isMath != hs::kFalse);
            return hs::kSuccess;
        }
        hs::PMString mathML;
        if (const hs::ErrorCode read = value.GetPMString(mathML); read != hs::kSuccess)
            return read;
        // The UTF-8 form matches the get above, which builds its string from the stored bytes.
        item.SetMathML(mathML.GetUTF8String());
        return hs::kSuccess;
    });
}
