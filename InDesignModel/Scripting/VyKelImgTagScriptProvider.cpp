/*
 * Answers script gets and sets on a tagged frame by looking the property code up in a table that
 * pairs it with KelPageItem accessors. AccessProperty finds the entry, wraps the script object's
 * item and passes both to ReadImgTagField or WriteImgTagField. Two codes leave the table's path: a
 * set binary id is queued with the place processor, and the replacement property reads the item's
 * UID and re-places the frame when set. Codes that are not in the table go to the base provider.
 */
#include "InDesignModel/Scripting/VyKelImgTagScriptProvider.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptRequestData.h"

#include <optional>

HS_REGISTER_IMPLEMENTATION(VyKelImgTagScriptProvider, kVyKelImgTagScriptProviderImpl);

namespace {

// Selects which getter and setter pair of ImgTagField may be called; the other two pairs are null.
enum class ImgTagFieldType { kInt32, kBoolean, kString };

// A field of the frame's record that scripts read and write as it is stored.
struct ImgTagField {
    hs::ScriptID code;
    ImgTagFieldType type;
    // A null pointer here means that the code has no plain accessor, so calling through it is
    // undefined behaviour. The read and write functions have to branch on such a code first.
    std::int32_t (KelPageItem::*getInt)() const = nullptr;
    void (KelPageItem::*setInt)(std::int32_t) = nullptr;
    bool (KelPageItem::*getBool)() const = nullptr;
    void (KelPageItem::*setBool)(bool) = nullptr;
    std::wstring (KelPageItem::*getText)() const = nullptr;
    void (KelPageItem::*setText)(const std::wstring&) = nullptr;
};

ImgTagField ImgTagIntField(hs::ScriptID code, std::int32_t (KelPageItem::*get)() const, void (KelPageItem::*set)(std::int32_t))
{
    return {code, ImgTagFieldType::kInt32, get, set};
}

ImgTagField ImgTagBoolField(hs::ScriptID code, bool (KelPageItem::*get)() const, void (KelPageItem::*set)(bool))
{
    // Initialisation is by position: the two nulls fill the int32 pair so that get and set land in
    // the boolean pair. Reordering the struct's members would break these three helpers.
    return {code, ImgTagFieldType::kBoolean, nullptr, nullptr, get, set};
}

ImgTagField ImgTagTextField(hs::ScriptID code, std::wstring (KelPageItem::*get)() const,
                      void (KelPageItem::*set)(const std::wstring&))
{
    return {code, ImgTagFieldType::kString, nullptr, nullptr, nullptr, nullptr, get, set};
}

const ImgTagField* FindImgTagField(hs::ScriptID code)
{
    // Built once, on the first call, and kept until the program ends, so the returned pointer
    // stays valid. The binary id has no setter and the replacement entry neither getter nor
    // setter. A new entry with a null accessor needs its own branch in ReadImgTagField or
    // WriteImgTagField.
    static const ImgTagField fields[] = {
        ImgTagTextField(ZelScriptCode::kTagName, &KelPageItem::GetTagName, &KelPageItem::SetTagName),
        ImgTagIntField(ZelScriptCode::kTagIndex, &KelPageItem::GetTagIndex, &KelPageItem::SetTagIndex),
        ImgTagIntField(ZelScriptCode::kTagObjectType, &KelPageItem::GetTagObjectType, &KelPageItem::SetTagObjectType),
        ImgTagIntField(ZelScriptCode::kTagObjectId, &KelPageItem::GetTagObjectId, &KelPageItem::SetTagObjectId),
        ImgTagIntField(ZelScriptCode::kBinaryId, &KelPageItem::GetBinaryId, nullptr),
        ImgTagIntField(ZelScriptCode::kEiId, &KelPageItem::GetEiId, &KelPageItem::SetEiId),
        ImgTagIntField(ZelScriptCode::kEiType, &KelPageItem::GetEiType, &KelPageItem::SetEiType),
        ImgTagBoolField(ZelScriptCode::kTemplate, &KelPageItem::IsTemplate, &KelPageItem::SetTemplate),
        ImgTagIntField(ZelScriptCode::kReplacement, nullptr, nullptr),
        ImgTagBoolField(ZelScriptCode::kReplaceTags, &KelPageItem::IsReplaceTags, &KelPageItem::SetReplaceTags),
        ImgTagIntField(ZelScriptCode::kVirtualPathId, &KelPageItem::GetVirtualPathId, &KelPageItem::SetVirtualPathId),
        ImgTagTextField(ZelScriptCode::kTagRegistration, &KelPageItem::GetTagRegistration, &KelPageItem::SetTagRegistration),
    };
    for (const ImgTagField& field : fields) {
        if (field.code == code)
            return &field;
    }
    return nullptr;
}

hs::ScriptData ReadImgTagField(const ImgTagField& field, const KelPageItem& item)
{
    // Must come before the switch: the entry is typed int32 but its getter is null.
    if (field.code == ZelScriptCode::kReplacement)
        return hs::ScriptData::Int32(static_cast<hs::int32>(item.GetUIDRef().GetUID()));
    switch (field.type) {
    case ImgTagFieldType::kInt32:
        return hs::ScriptData::Int32((item.*field.getInt)());
    case ImgTagFieldType::kBoolean:
        return hs::ScriptData::Boolean((item.*field.getBool)());
    case ImgTagFieldType::kString:
        return hs::ScriptData::String(hs::PMString((item.*field.getText)()));
    }
    return {};
}

// The int32 the request carries for the code; none when it carries none or another type.
std::optional<hs::int32> CarriedImgTagInt32(const hs::IScriptRequestData& request, hs::ScriptID code)
{
    if (!request.HasRequestData(code))
        return std::nullopt;
    hs::ScriptData value;
    hs::int32 number = 0;
    // A failed extraction and a value of another type both end as no value, so the caller cannot
    // tell them from an absent one.
    if (request.ExtractRequestData(code, value) != hs::kSuccess || value.GetInt32(&number) != hs::kSuccess)
        return std::nullopt;
    return number;
}

// Re-places the frame under the EI the request names; the new-EI command runs for the first
// frame of an EI.
hs::ErrorCode ReplaceImgTagFrame(const hs::IScriptRequestData& request, const hs::UIDRef& frame)
{
    // Both values travel in the same request under their own codes, beside the value of the
    // replacement property itself.
    const std::optional<hs::int32> eiId = CarriedImgTagInt32(request, ZelScriptCode::kEiId);
    const std::optional<hs::int32> eiType = CarriedImgTagInt32(request, ZelScriptCode::kEiType);
    if (!eiId || !eiType)
        return hs::kSuccess;
    ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
    // The bound is inclusive. With the limit at 100, EI id 7 of type 100 is queued here, while id
    // 7 of type 101 goes on to AddPlacedFrame; id 0 is queued whatever its type.
    if (*eiId == 0 || *eiType <= kHighestPageEiType) {
        processor.QueueEiRecordFrame(frame);
        return hs::kSuccess;
    }
    // False means that no command is needed for this frame, which the script sees as success.
    if (!processor.AddPlacedFrame(frame, *eiId))
        return hs::kSuccess;
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
    if (!command)
        return hs::kFailure;
    // The command works on its item list, so the frame has to be set before ProcessCommand, whose
    // result becomes the script's answer.
    command->SetItemList(hs::UIDList(frame));
    return hs::CmdUtils::ProcessCommand(command.get());
}

hs::ErrorCode WriteImgTagField(const ImgTagField& field, const hs::IScriptRequestData& request, KelPageItem& item)
{
    hs::ScriptData value;
    // Each type's branch reads the value completely before it calls a setter, so an error returns
    // with the item untouched.
    if (const hs::ErrorCode read = request.ExtractRequestData(field.code, value); read != hs::kSuccess)
        return read;
    if (field.type == ImgTagFieldType::kBoolean) {
        hs::bool16 flag = hs::kFalse;
        if (const hs::ErrorCode read = value.GetBoolean(&flag); read != hs::kSuccess)
            return read;
        (item.*field.setBool)(flag != hs::kFalse);
        return hs::kSuccess;
    }
    if (field.type == ImgTagFieldType::kString) {
        hs::PMString text;
        if (const hs::ErrorCode read = value.GetPMString(text); read != hs::kSuccess)
            return read;
        (item.*field.setText)(PMStringToWString(text));
        return hs::kSuccess;
    }
    // What remains is int32, including the two special codes. The replacement property therefore
    // needs an int32 value too, although the number itself is not used.
    hs::int32 number = 0;
    if (const hs::ErrorCode read = value.GetInt32(&number); read != hs::kSuccess)
        return read;
    // This test and the next have to stay ahead of the setter call below, because both entries
    // have a null setInt.
    if (field.code == ZelScriptCode::kReplacement)
        return ReplaceImgTagFrame(request, item.GetUIDRef());
    if (field.code == ZelScriptCode::kBinaryId) {
        if (number != 0)
            ZelDPlaceProcessor::GetInstance().QueueBinaryIdFrame(item.GetUIDRef(), number);
        return hs::kSuccess;
    }
    (item.*field.setInt)(number);
    return hs::kSuccess;
}

} // namespace

hs::ErrorCode VyKelImgTagScriptProvider::AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject)
{
    return GuardEntryPoint<hs::ErrorCode>("tagged frame script property", hs::kFailure, [&]() -> hs::ErrorCode {
        // The lookup comes first so that a foreign property reaches the base provider without a
        // KelPageItem being made.
        const ImgTagField* field = FindImgTagField(request->GetPropertyID());
        if (!field)
            return CScriptProvider::AccessProperty(request, scriptObject);
        // Without a script object the item is made over a default UIDRef instead of dereferencing
        // null.
        KelPageItem item(scriptObject ? scriptObject->GetObjectRef() : hs::UIDRef());
        if (request->IsPropertyGet()) {
            request->AppendReturnData(ReadImgTagField(*field, item));
            return hs::kSuccess;
        }
        if (!request->IsPropertyPut())
            return hs::kFailure;
        return WriteImgTagField(*field, *request, item);
    });
}
