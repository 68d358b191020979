#pragma once
// A model document with stories, the model's script providers reached through the host's
// scripting tier, and one code the model does not handle listed for each of its providers.

#include "InDesignModel/ContentManager/TagTextFixture.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "host/scripting/Script.h"

#include <string>
#include <vector>

/**
    The test plug-in lists 'Vyzz' for every provider class of the model on the kinds it serves, so
    that a request for it reaches the model's provider, which must hand it to the base provider.
*/
class ScriptProviderFixture : public TagTextFixture
{
protected:
    using Script = hs::Script;
    static constexpr hs::ScriptID kUnknownCode = hs::FourCharCode("Vyzz");

    void AddTestClasses(hs::PlugInResources& resources) override
    {
        const hs::ScriptElementID unknown(0x7F105940);
        resources.scriptElements.push_back({unknown, "unknown", kUnknownCode});
        using Kind = hs::ScriptObjectKind;
        resources.scriptProviders = {
            {kZelAppScriptProviderBoss, {Kind::kApplication}, {unknown}},
            {kZelDocScriptProviderBoss, {Kind::kDocument}, {unknown}},
            {kZelPageScriptProviderBoss, {Kind::kPage}, {unknown}},
            {kVyKelImgTagScriptProviderBoss, {Kind::kPageItem}, {unknown}},
            {kZelMathmlScriptProviderBoss, {Kind::kMathMLItem}, {unknown}},
            {kVyKelScriptProviderBoss, {Kind::kText}, {unknown}},
        };
    }

    hs::UID AddFrame() { return Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 110, 110}); }
    hs::ScriptObjectRef Item(hs::UID frame) { return hs::ScriptObjectRef::Of(hs::ScriptObjectKind::kPageItem, Ref(frame)); }
    hs::ScriptObjectRef Document() { return hs::ScriptObjectRef::Of(hs::ScriptObjectKind::kDocument, Builder().GetDocument()); }
    hs::ScriptObjectRef Page() { return hs::ScriptObjectRef::Of(hs::ScriptObjectKind::kPage, Ref(Builder().GetPages().front())); }
    std::vector<std::string> Journaled(const char* kind) { return Host().GetJournal().Texts(kind); }

    static hs::ScriptData Str(const char* utf8) { return hs::ScriptData::String(hs::PMString(utf8)); }
};
