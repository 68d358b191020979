/*
 * Lets scripts read and apply two character attributes, the insertion-point marker and the content
 * tag, through the text target of the script object. A get depends on PreAccessProperty having run
 * before it, since it uses the target kept in textTarget_. A set queries its own target from the
 * script object and leaves the kept one alone. Sets build a new attribute with the session's tag
 * utilities and apply it to the target, and the content tag's list is checked as a whole before
 * anything is applied.
 */
#include "InDesignModel/Scripting/VyKelScriptProvider.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/UtilsBoss.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptErrorUtils.h"
#include "host/scripting/IScriptRequestData.h"

#include <charconv>
#include <string>
#include <vector>

HS_REGISTER_IMPLEMENTATION(VyKelScriptProvider, kVyKelScriptProviderImpl);

namespace {

// A whole text that is a decimal int32 ("C" locale: optional minus, digits, nothing else).
bool ParseScriptNumber(const std::string& text, hs::int32& number)
{
    // from_chars stops at the first character that does not fit, so the end has to be compared as
    // well. "-12" gives -12; "12a" stops at the a and is refused, though number already holds 12;
    // "+5", " 5" and "2147483648" fail with an error. Callers must not use number after a false
    // result.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && !text.empty();
}

hs::InterfacePtr<hs::IScriptTextTarget> QueryScriptTextTarget(hs::IScript* scriptObject)
{
    return hs::InterfacePtr<hs::IScriptTextTarget>(scriptObject, hs::IScriptTextTarget::kDefaultIID);
}

} // namespace

hs::ErrorCode VyKelScriptProvider::PreAccessProperty(hs::IScriptRequestData*, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("text script preparation", hs::kFailure, [&] {
        // Assigned even when the query finds nothing, so a target from an earlier request cannot
        // serve this one.
        textTarget_ = QueryScriptTextTarget(scriptObject);
        return hs::kSuccess;
    });
}

hs::ErrorCode VyKelScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("text script property", hs::kFailure, [&]() -> hs::ErrorCode {
        const hs::ScriptID property = request->GetPropertyID();
        if (property != ZelScriptCode::kInsertionPoint && property != ZelScriptCode::kContentTag)
            return CScriptProvider::AccessProperty(request, scriptObject);
        if (request->IsPropertyGet()) {
            const hs::ErrorCode result =
                property == ZelScriptCode::kInsertionPoint ? GetInsertionPoint(*request) : GetContentTag(*request);
            // Dropped after the answer, whether or not the get succeeded. A second get without a
            // new PreAccessProperty answers kScriptNoTargetError.
            textTarget_ = {};
            return result;
        }
        if (!request->IsPropertyPut())
            return hs::kFailure;
        // The script object is handed on because the setters query the target afresh.
        return property == ZelScriptCode::kInsertionPoint ? SetInsertionPoint(*request, scriptObject)
                                                          : SetContentTag(*request, scriptObject);
    });
}

hs::ErrorCode VyKelScriptProvider::GetInsertionPoint(hs::IScriptRequestData& request)
{
    if (!textTarget_)
        return hs::kScriptNoTargetError;
    // The cast fits only because the interface ID asked for is that of the same type; change the
    // two together.
    const hs::InterfacePtr<IZelInsPointDataAttr> marker(static_cast<IZelInsPointDataAttr*>(
        textTarget_->QueryAttribute(kZelInsPointAttrBoss, IZelInsPointDataAttr::kDefaultIID)));
    if (!marker)
        return hs::kScriptNoTargetError;
    request.AppendReturnData(hs::ScriptData::Int32(marker->GetId()));
    return hs::kSuccess;
}

hs::ErrorCode VyKelScriptProvider::GetContentTag(hs::IScriptRequestData& request)
{
    if (!textTarget_)
        return hs::kScriptNoTargetError;
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(static_cast<IVyKelDataTagTextAttr*>(
        textTarget_->QueryAttribute(kVyKelDataTagTextAttrBoss, IVyKelDataTagTextAttr::kDefaultIID)));
    if (!tag)
        return hs::kScriptNoTargetError;
    // The values go out as decimal text, the form that ParseScriptNumber takes back.
    const auto number = [](hs::int32 value) { return hs::ScriptData::String(hs::PMString(std::to_string(value).c_str())); };
    // Order and length match what ReadContentTag demands, so an answer can be set again as it is.
    // A tag A with values 1, 2 and 3 answers "A", "1", "2", "3", "0"; without the last text the
    // list would have four entries and be refused.
    request.AppendReturnData(hs::ScriptData::List({hs::ScriptData::String(tag->GetName()), number(tag->GetValue1()),
                                                   number(tag->GetValue2()), number(tag->GetValue3()),
                                                   hs::ScriptData::String(hs::PMString("0"))}));
    return hs::kSuccess;
}

hs::ErrorCode VyKelScriptProvider::SetInsertionPoint(hs::IScriptRequestData& request, hs::IScript* scriptObject)
{
    // The target is checked before the value is read, so with no target a bad value goes
    // unnoticed. SetContentTag does it the other way round.
    const hs::InterfacePtr<hs::IScriptTextTarget> target = QueryScriptTextTarget(scriptObject);
    if (!target)
        return hs::kScriptNoTargetError;
    if (!target->IsValid())
        return hs::kScriptTargetRejectsError;
    hs::ScriptData value;
    hs::int32 id = 0;
    // Both reading errors are folded into kFailure; the original code is not passed on.
    if (request.ExtractRequestData(ZelScriptCode::kInsertionPoint, value) != hs::kSuccess ||
        value.GetInt32(&id) != hs::kSuccess)
        return hs::kFailure;
    const hs::InterfacePtr<IZelTagUtils> utils(QuerySessionTagUtils());
    // With no utilities the marker stays null and falls into the check below, so one test covers
    // both failures.
    const hs::InterfacePtr<IZelInsPointDataAttr> marker(utils ? utils->CreateInsPointAttribute(id) : nullptr);
    if (!marker)
        return hs::kFailure;
    return target->ApplyAttribute(marker.get());
}

hs::ErrorCode VyKelScriptProvider::SetContentTag(hs::IScriptRequestData& request, hs::IScript* scriptObject)
{
    std::wstring tagName;
    std::array<hs::int32, 3> tagValues{};
    // Read first, so a malformed list is reported to the script even when the text has no target.
    if (const hs::ErrorCode read = ReadContentTag(request, tagName, tagValues); read != hs::kSuccess)
        return read;
    const hs::InterfacePtr<hs::IScriptTextTarget> target = QueryScriptTextTarget(scriptObject);
    if (!target)
        return hs::kScriptNoTargetError;
    if (!target->IsValid())
        return hs::kScriptTargetRejectsError;
    const hs::InterfacePtr<IZelTagUtils> utils(QuerySessionTagUtils());
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
        utils ? utils->CreateTagAttribute(tagName, tagValues[0], tagValues[1], tagValues[2]) : nullptr);
    if (!tag)
        return hs::kSuccess;
    return target->ApplyAttribute(tag.get());
}

hs::ErrorCode VyKelScriptProvider::ReadContentTag(hs::IScriptRequestData& request, std::wstring& tagName,
                                                  std::array<hs::int32, 3>& tagValues)
{
    const hs::InterfacePtr<hs::IScriptErrorUtils> errors(hs::UtilsBoss::QueryUtils<hs::IScriptErrorUtils>());
    // The report's own result is what the script gets; kFailure stands in when the error utilities
    // are not available.
    const auto missing = [&] { return errors ? errors->ReportMissingParameter(&request, ZelScriptCode::kContentTag) : hs::kFailure; };
    hs::ScriptData value;
    // A value that extracts well but is empty counts as missing, not as wrong.
    if (request.ExtractRequestData(ZelScriptCode::kContentTag, value) != hs::kSuccess ||
        value.GetType() == hs::ScriptData::Type::kEmpty)
        return missing();

    // Five texts: the tag name, its three values and a fifth that is read and not used (any text).
    std::vector<hs::ScriptData> items;
    std::vector<hs::PMString> texts;
    // The value has to read both as a list and as a list of strings, with five entries each time.
    // The loop below indexes texts only while readable holds, so this size check also keeps it
    // within bounds.
    bool readable = value.GetList(items) == hs::kSuccess && items.size() == 5 &&
                    value.GetStringList(texts) == hs::kSuccess && texts.size() == 5;
    // Numbers 0 to 2 come from texts 1 to 3, as text 0 is the name. They are collected locally so
    // that a bad third value does not leave the caller with two new ones.
    std::array<hs::int32, 3> numbers{};
    // A value that is no number is refused rather than applied as a made-up one.
    for (std::size_t i = 0; readable && i < numbers.size(); ++i)
        readable = ParseScriptNumber(texts[i + 1].GetUTF8String(), numbers[i]);
    // The result of the wrong-parameter report is discarded; the missing-parameter report that
    // follows supplies the answer.
    if (!readable) {
        if (errors)
            errors->ReportWrongParameter(&request, ZelScriptCode::kContentTag);
        return missing();
    }
    // The outputs are written only here, after all checks, so a failed read leaves the caller's
    // variables as they were.
    tagName = PMStringToWString(texts[0]);
    tagValues = numbers;
    return hs::kSuccess;
}
