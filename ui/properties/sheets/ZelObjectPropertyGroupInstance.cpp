/*
 * Lists a group instance's properties and decides which of them may be edited. GetItemProperties
 * puts the common properties first and then the group's dates, stage, numbering and style values,
 * asking IsEditable for each flag. IsEditable starts from the base rule and only narrows it, by
 * fixed read-only keys, by privileges in the group's own CE and privilege group, and by the
 * numbering mode.
 */
#include "ui/properties/sheets/ZelObjectPropertyGroupInstance.h"

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemInstanceGroup.h"

namespace
{
constexpr int kInstanceGroupKind = 2;
constexpr int kGroupStagePrivilege = 19;
constexpr int kManualNumberingPrivilege = 1106;
constexpr int kCopyNumberPrivilege = 1107;

// Gives null unless both class and kind match, so the listing and the editing rule accept the same
// items.
const ZelItemInstanceGroup* AsInstanceGroup(const ZelItem* item)
{
    const auto* group = dynamic_cast<const ZelItemInstanceGroup*>(item);
    return group != nullptr && group->GetKind() == kInstanceGroupKind ? group : nullptr;
}
} // namespace

ZelObjectPropertyGroupInstance::ZelObjectPropertyGroupInstance() = default;

ZelObjectPropertyGroupInstance::~ZelObjectPropertyGroupInstance() = default;

int ZelObjectPropertyGroupInstance::GetKind() const
{
    return kInstanceGroupKind;
}

std::wstring ZelObjectPropertyGroupInstance::GetTitle() const
{
    return Translate(L"Group Instance");
}

void ZelObjectPropertyGroupInstance::GetItemProperties(std::vector<ZelProperty>& properties,
                                                       const ZelItem* item) const
{
    const ZelItemInstanceGroup* group = AsInstanceGroup(item);
    if (group == nullptr)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemInstanceGroup::Data& data = group->GetData();
    const auto editable = [&](const char* key) { return IsEditable(key, item); };

    properties.emplace_back(ZelProperty::DateType, Translate(L"Wanted initial date"), "InstanceGroup.WIDate",
                            editable("InstanceGroup.WIDate"), data.wantedInitialDate, true, false);
    properties.emplace_back(ZelProperty::DateType, Translate(L"Wanted final date"), "InstanceGroup.WFDate",
                            editable("InstanceGroup.WFDate"), data.wantedFinalDate, true, false);
    // Offers all stages of the group's CE without testing whether the current stage may move to
    // them. With no stages the property is omitted.
    const auto& stages = ZelCEManager::GetInstance().GetGIStages(group->GetCEId());
    if (!stages.empty()) {
        ZelProperty::Choices choices;
        for (const ZelGIStageData& stage : stages)
            ZelProperty::AddPropertyChoice(choices, stage.GetId(), stage.GetName());
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(L"Stage"), "InstanceGroup.Stage",
                                editable("InstanceGroup.Stage"), data.stageId, true, false);
    }
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Template"), "InstanceGroup.Template",
                            editable("InstanceGroup.Template"), data.isTemplate, true, false);
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Manual Numeration"),
                            "InstanceGroup.ManualNumeration", editable("InstanceGroup.ManualNumeration"),
                            data.manualNumeration, true, false);
    properties.emplace_back(ZelProperty::IntegerType, Translate(L"Copy Number"), "InstanceGroup.CopyNumber",
                            editable("InstanceGroup.CopyNumber"), data.copyNumber, true, false);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Styles doc"), "InstanceGroup.DocStylesName",
                            editable("InstanceGroup.DocStylesName"), data.docStylesName, true, false);
}

bool ZelObjectPropertyGroupInstance::IsEditable(const std::string& key, const ZelItem* item) const
{
    // The privileges below come on top of the common rule: a user refused here cannot change the
    // stage even with privilege 19.
    if (!ZelObjectProperty::IsEditable(key, item))
        return false;
    const ZelItemInstanceGroup* group = AsInstanceGroup(item);
    // Items that are not group instances keep the base's answer, which is true at this point.
    if (group == nullptr)
        return true;
    // Captures the group pointer, so it may be called only after the null test above. The same
    // privilege can give different answers for groups in different CEs or privilege groups.
    const auto has = [group](int privilege) {
        return ZelPrivileges::GetInstance().HasPrivilege(privilege, group->GetCEId(), group->GetData().privilegeGroupId);
    };
    // Shown for information only, whatever privileges the user holds.
    if (key == "InstanceGroup.Template" || key == "InstanceGroup.DocStylesName")
        return false;
    if (key == "InstanceGroup.Stage")
        return has(kGroupStagePrivilege);
    if (key == "InstanceGroup.ManualNumeration")
        return has(kManualNumberingPrivilege);
    // Needs the privilege and a group that is numbered by hand. With 1107 granted but manual
    // numeration off, the copy number stays read-only; the mode is read from the item at each
    // call.
    if (key == "InstanceGroup.CopyNumber")
        return has(kCopyNumberPrivilege) && group->IsManualNumeration();
    // The remaining keys, such as the two wanted dates and the common properties, need nothing
    // beyond the base rule.
    return true;
}
