#include "InDesignModel/Scripting/VyKelImgTagScriptProvider.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "commonZi/KelPageItem.h"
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

// The EI type above which a frame's EI is an editorial item of its own.
constexpr std::int32_t kHighestDocumentEiType = 100;

enum class FieldType { kInt32, kBoolean, kString };

// A field of the frame's record that scripts read and write as it is stored.
struct ImgTagField {
    hs::ScriptID code;
    FieldType type;
    std::int32_t (KelPageItem::*getInt)() const = nullptr;
    void (KelPageItem::*setInt)(std::int32_t) = nullptr;
    bool (KelPageItem::*getBool)() const = nullptr;
    void (KelPageItem::*setBool)(bool) = nullptr;
    std::wstring (KelPageItem::*getText)() const = nullptr;
    void (KelPageItem::*setText)(const std::wstring&) = nullptr;
};

ImgTagField IntField(hs::ScriptID code, std::int32_t (KelPageItem::*get)() const, void (KelPageItem::*set)(std::int32_t))
{
    return {code, FieldType::kInt32, get, set};
}

ImgTagField BoolField(hs::ScriptID code, bool (KelPageItem::*get)() const, void (KelPageItem::*set)(bool))
{
    return {code, FieldType::kBoolean, nullptr, nullptr, get, set};
}

ImgTagField TextField(hs::ScriptID code, std::wstring (KelPageItem::*get)() const,
                      void (KelPageItem::*set)(const std::wstring&))
{
    return {code, FieldType::kString, nullptr, nullptr, nullptr, nullptr, get, set};
}

const ImgTagField* FindImgTagField(hs::ScriptID code)
{
    static const ImgTagField fields[] = {
        TextField(ZelScriptCode::kTagName, &KelPageItem::GetTagName, &KelPageItem::SetTagName),
        IntField(ZelScriptCode::kTagIndex, &KelPageItem::GetTagIndex, &KelPageItem::SetTagIndex),
        IntField(ZelScriptCode::kTagObjectType, &KelPageItem::GetTagObjectType, &KelPageItem::SetTagObjectType),
        IntField(ZelScriptCode::kTagObjectId, &KelPageItem::GetTagObjectId, &KelPageItem::SetTagObjectId),
        IntField(ZelScriptCode::kBinaryId, &KelPageItem::GetBinaryId, nullptr),
        IntField(ZelScriptCode::kEiId, &KelPageItem::GetEiId, &KelPageItem::SetEiId),
        IntField(ZelScriptCode::kEiType, &KelPageItem::GetEiType, &KelPageItem::SetEiType),
        BoolField(ZelScriptCode::kTemplate, &KelPageItem::IsTemplate, &KelPageItem::SetTemplate),
        IntField(ZelScriptCode::kReplacement, nullptr, nullptr),
        BoolField(ZelScriptCode::kReplaceTags, &KelPageItem::IsReplaceTags, &KelPageItem::SetReplaceTags),
        IntField(ZelScriptCode::kVirtualPathId, &KelPageItem::GetVirtualPathId, &KelPageItem::SetVirtualPathId),
        TextField(ZelScriptCode::kTagRegistration, &KelPageItem::GetTagRegistration, &KelPageItem::SetTagRegistration),
    };
    for (const ImgTagField& field : fields) {
        if (field.code == code)
            return &field;
    }
    return nullptr;
}

hs::ScriptData ReadImgTagField(const ImgTagField& field, const KelPageItem& item)
{
    if (field.code == ZelScriptCode::kReplacement)
        return hs::ScriptData::Int32(static_cast<hs::int32>(item.GetUIDRef().GetUID()));
    switch (field.type) {
    case FieldType::kInt32:
        return hs::ScriptData::Int32((item.*field.getInt)());
    case FieldType::kBoolean:
        return hs::ScriptData::Boolean((item.*field.getBool)());
    case FieldType::kString:
        return hs::ScriptData::String(hs::PMString((item.*field.getText)()));
    }
    return {};
}

// The int32 the request carries for the code; none when it carries none or another type.
std::optional<hs::int32> CarriedInt32(const hs::IScriptRequestData& request, hs::ScriptID code)
{
    if (!request.HasRequestData(code))
        return std::nullopt;
    hs::ScriptData value;
    hs::int32 number = 0;
    if (request.ExtractRequestData(code, value) != hs::kSuccess || value.GetInt32(&number) != hs::kSuccess)
        return std::nullopt;
    return number;
}

// Re-places the frame under the EI the request names; the new-EI command runs for the first
// frame of an EI.
hs::ErrorCode ReplaceFrame(const hs::IScriptRequestData& request, const hs::UIDRef& frame)
{
    const std::optional<hs::int32> eiId = CarriedInt32(request, ZelScriptCode::kEiId);
    const std::optional<hs::int32> eiType = CarriedInt32(request, ZelScriptCode::kEiType);
    if (!eiId || !eiType)
        return hs::kSuccess;
    ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
    if (*eiId == 0 || *eiType <= kHighestDocumentEiType) {
        processor.QueueEiRecordFrame(frame);
        return hs::kSuccess;
    }
    if (!processor.AddPlacedFrame(frame, *eiId))
        return hs::kSuccess;
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
    if (!command)
        return hs::kFailure;
    command->SetItemList(hs::UIDList(frame));
    return hs::CmdUtils::ProcessCommand(command.get());
}

hs::ErrorCode WriteImgTagField(const ImgTagField& field, const hs::IScriptRequestData& request, KelPageItem& item)
{
    hs::ScriptData value;
    if (const hs::ErrorCode read = request.ExtractRequestData(field.code, value); read != hs::kSuccess)
        return read;
    if (field.type == FieldType::kBoolean) {
        hs::bool16 flag = hs::kFalse;
        if (const hs::ErrorCode read = value.GetBoolean(&flag); read != hs::kSuccess)
            return read;
        (item.*field.setBool)(flag != hs::kFalse);
        return hs::kSuccess;
    }
    if (field.type == FieldType::kString) {
        hs::PMString text;
        if (const hs::ErrorCode read = value.GetPMString(text); read != hs::kSuccess)
            return read;
        (item.*field.setText)(PMStringToWString(text));
        return hs::kSuccess;
    }
    hs::int32 number = 0;
    if (const hs::ErrorCode read = value.GetInt32(&number); read != hs::kSuccess)
        return read;
    if (field.code == ZelScriptCode::kReplacement)
        return ReplaceFrame(request, item.GetUIDRef());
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
        const ImgTagField* field = FindImgTagField(request->GetPropertyID());
        if (!field)
            return CScriptProvider::AccessProperty(request, scriptObject);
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
