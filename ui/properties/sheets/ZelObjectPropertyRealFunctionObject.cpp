/*
 * Builds the property rows of a function object and decides which of them may be changed.
 * GetItemProperties narrows the item through AsObjFunc, lets the base class add its rows, then
 * appends its own from the object's data, with choices drawn from ZelCEManager and ZelGlobalData.
 * Each row appended here asks IsEditable about its own key, so a key renamed in one method must be
 * renamed in the other. IsEditable starts from the base rule and can only tighten it.
 */
#include "ui/properties/sheets/ZelObjectPropertyRealFunctionObject.h"

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemObjFunc.h"

namespace
{
constexpr int kObjFuncKind = 4;
constexpr int kObjFuncStagePrivilege = 27;
constexpr int kObjFuncTrackChangesPrivilege = 1086;
constexpr int kObjFuncChannelsPrivilege = 1093;

// Gives null for a null item, for an item of another class and for a ZelItemObjFunc whose kind is
// not 4, so one null test covers all three.
const ZelItemObjFunc* AsObjFunc(const ZelItem* item)
{
    const auto* object = dynamic_cast<const ZelItemObjFunc*>(item);
    return object != nullptr && object->GetKind() == kObjFuncKind ? object : nullptr;
}

// A choice list that starts with the blank choice (0, " ").
ZelProperty::Choices BlankFirstChoices()
{
    ZelProperty::Choices choices;
    ZelProperty::AddPropertyChoice(choices, 0, L" ");
    return choices;
}
} // namespace

ZelObjectPropertyRealFunctionObject::ZelObjectPropertyRealFunctionObject() = default;

ZelObjectPropertyRealFunctionObject::~ZelObjectPropertyRealFunctionObject() = default;

int ZelObjectPropertyRealFunctionObject::GetKind() const
{
    return kObjFuncKind;
}

std::wstring ZelObjectPropertyRealFunctionObject::GetTitle() const
{
    return Translate(L"Real Function Object");
}

bool ZelObjectPropertyRealFunctionObject::HasObservations() const
{
    return true;
}

void ZelObjectPropertyRealFunctionObject::GetItemProperties(std::vector<ZelProperty>& properties,
                                                            const ZelItem* item) const
{
    // Tested before the base call, so that an item of another kind leaves the list untouched,
    // without even the common rows.
    const ZelItemObjFunc* object = AsObjFunc(item);
    if (object == nullptr)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemObjFunc::Data& data = object->GetData();
    // Takes the choices by value: callers move in a list they no longer need. The value is the id
    // of the current choice, not its position.
    const auto addList = [&](const char* key, const wchar_t* label, ZelProperty::Choices choices, int value) {
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(label), key,
                                IsEditable(key, item), value, true, false);
    };

    properties.emplace_back(ZelProperty::ColourType, Translate(L"Color"), "ObjFunc.Color",
                            IsEditable("ObjFunc.Color", item), data.colour, true, false);
    ZelProperty::Choices stages = BlankFirstChoices();
    // Only stages of the object's own type are offered: with typeId 5, a stage of type 6 is
    // dropped. If stageId names a dropped stage, the list has no entry for it.
    for (const ZelObjFuncStageData& stage : ZelCEManager::GetInstance().GetObjFuncStages(object->GetCEId())) {
        if (stage.GetObjFuncType() == data.typeId)
            ZelProperty::AddPropertyChoice(stages, stage.GetId(), stage.GetName());
    }
    addList("ObjFunc.Stage", L"Stage", std::move(stages), data.stageId);
    ZelProperty::Choices schemas = BlankFirstChoices();
    // Schemas are not filtered by type, unlike the stages and classes.
    for (const auto& [id, schema] : ZelGlobalData::GetInstance().GetSchemas(false))
        ZelProperty::AddPropertyChoice(schemas, id, schema.GetName());
    addList("ObjFunc.Schema", L"Schema", std::move(schemas), data.schemaId);
    ZelProperty::Choices classes = BlankFirstChoices();
    for (const ZelObjFuncClassData& objFuncClass : ZelGlobalData::GetInstance().GetObjFuncClasses()) {
        if (objFuncClass.GetObjFuncType() == data.typeId)
            ZelProperty::AddPropertyChoice(classes, objFuncClass.GetId(), objFuncClass.GetName());
    }
    addList("ObjFunc.Class", L"Class", std::move(classes), data.classId);
    properties.emplace_back(ZelProperty::IntegerType, Translate(L"Contents sequence"), "ObjFunc.ContentsSequence",
                            IsEditable("ObjFunc.ContentsSequence", item), data.contentsSequence, true, false);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Styles doc"), "ObjFunc.DocStylesName",
                            IsEditable("ObjFunc.DocStylesName", item), data.docStylesName, true, false);
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Track changes"), "ObjFunc.TrackChanges",
                            IsEditable("ObjFunc.TrackChanges", item), data.trackChanges, true, false);
}

bool ZelObjectPropertyRealFunctionObject::IsEditable(const std::string& key, const ZelItem* item) const
{
    if (!ZelObjectProperty::IsEditable(key, item))
        return false;
    const ZelItemObjFunc* object = AsObjFunc(item);
    if (object == nullptr)
        return true;
    // Asks with the object's own CE and group, so the same user may get different answers for two
    // objects.
    const auto has = [object](int privilege) {
        return ZelPrivileges::GetInstance().HasPrivilege(privilege, object->GetCEId(),
                                                         object->GetData().sheetPrivilegeGroupId);
    };
    // Comes before the privilege tests because no privilege opens these two keys.
    if (key == "ObjFunc.ContentsSequence" || key == "ObjFunc.DocStylesName")
        return false;
    if (key == "ObjFunc.Stage")
        return has(kObjFuncStagePrivilege);
    if (key == "ObjFunc.TrackChanges")
        return has(kObjFuncTrackChangesPrivilege);
    // A prefix test: "ObjFunc.Channel" and any longer key that begins with it share one privilege.
    if (key.starts_with("ObjFunc.Channel"))
        return has(kObjFuncChannelsPrivilege);
    return true;
}
