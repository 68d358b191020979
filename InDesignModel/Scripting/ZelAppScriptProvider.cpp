/*
 * Gives scripts two texts from the login data. AccessProperty takes them from the ZelLoginData
 * singleton on each get and keeps no copy, so the answer follows whatever that object holds at the
 * time. The script object matters only to the base provider, which handles all other codes.
 */
#include "InDesignModel/Scripting/ZelAppScriptProvider.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scripting/IScriptRequestData.h"
#include "session/ZelLoginData.h"

HS_REGISTER_IMPLEMENTATION(ZelAppScriptProvider, kZelAppScriptProviderImpl);

hs::ErrorCode ZelAppScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("application script property", hs::kFailure, [&]() -> hs::ErrorCode {
        const hs::ScriptID property = request->GetPropertyID();
        if (property != ZelScriptCode::kPrefText24 && property != ZelScriptCode::kMathSetting2)
            return CScriptProvider::AccessProperty(request, scriptObject);
        // Refuses everything but a get before the login data is touched, since neither text can be
        // set here.
        if (!request->IsPropertyGet())
            return hs::kFailure;
        const ZelLoginData& loginData = ZelLoginData::GetInstance();
        const std::wstring text =
            property == ZelScriptCode::kPrefText24 ? loginData.GetPrefText24() : loginData.GetMathSetting2();
        request->AppendReturnData(hs::ScriptData::String(hs::PMString(text)));
        return hs::kSuccess;
    });
}
