/*
 * Lists the properties of a publication instance and rules on which may be edited. After the base
 * sheet's rows come rows filled from the instance's data, with choices drawn from the session's
 * cached stages, schemas, name generators and dummy layouts. The rows added here take their
 * editable flag from IsEditable under their own key, so a key's spelling has to match in both
 * methods. IsEditable keeps the base class's refusals, then asks for a privilege in the instance's
 * own CE and group for certain keys and leaves the rest open.
 */
#include "ui/properties/sheets/ZelObjectPropertyPublicationInstance.h"

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemPubInstance.h"

namespace
{
constexpr int kPubInstanceKind = 3;
constexpr int kInstanceStagePrivilege = 24;
constexpr int kTrackChangesPrivilege = 1086;
constexpr int kChannelsPrivilege = 1093;
constexpr int kPricePrivilege = 1105;
constexpr int kFolioNumberingPrivilege = 1108;
constexpr int kDummyLayoutPrivilege = 1136;

// The generator kinds of the name generators.
constexpr int kDocNameGenerators = 0;
constexpr int kPdfNameGenerators = 1;
constexpr int kPageInfoGenerators = 2;

const ZelItemPubInstance* AsPubInstance(const ZelItem* item)
{
    // Checks class and kind together, so an item of the right class but another kind is treated as
    // no instance. Null gives null.
    const auto* instance = dynamic_cast<const ZelItemPubInstance*>(item);
    return instance != nullptr && instance->GetKind() == kPubInstanceKind ? instance : nullptr;
}

// The name generators of the generator kind, in the cache's order.
ZelProperty::Choices GeneratorChoicesOfKind(int generatorKind)
{
    ZelProperty::Choices choices;
    for (const ZelGenDocNameData& generator : ZelGlobalData::GetInstance().GetGeneratorsDocName()) {
        // One cached list holds the generators of several kinds, so it has to be filtered for each
        // row.
        if (generator.GetGeneratorKind() == generatorKind)
            ZelProperty::AddPropertyChoice(choices, generator.GetId(), generator.GetName());
    }
    return choices;
}

// The generators of the kind followed by the blank choice (0, " ") when there is one.
ZelProperty::Choices GeneratorChoicesWithBlank(int generatorKind)
{
    ZelProperty::Choices choices = GeneratorChoicesOfKind(generatorKind);
    // The blank choice gives value 0, no generator, something to match. It is added last, and only
    // to a list that has entries, so a kind without generators yields an empty list and not a lone
    // blank.
    if (!choices.empty())
        ZelProperty::AddPropertyChoice(choices, 0, L" ");
    return choices;
}
} // namespace

ZelObjectPropertyPublicationInstance::ZelObjectPropertyPublicationInstance() = default;

ZelObjectPropertyPublicationInstance::~ZelObjectPropertyPublicationInstance() = default;

int ZelObjectPropertyPublicationInstance::GetKind() const
{
    return kPubInstanceKind;
}

std::wstring ZelObjectPropertyPublicationInstance::GetTitle() const
{
    return Translate(L"Publication Instance");
}

bool ZelObjectPropertyPublicationInstance::HasObservations() const
{
    return true;
}

void ZelObjectPropertyPublicationInstance::GetItemProperties(std::vector<ZelProperty>& properties,
                                                             const ZelItem* item) const
{
    const ZelItemPubInstance* instance = AsPubInstance(item);
    if (instance == nullptr)
        return;
    // Runs before the rows below are added, so the common properties come first in the list.
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemPubInstance::Data& data = instance->GetData();
    ZelGlobalData& global = ZelGlobalData::GetInstance();
    // The choices are passed by value and moved into the property, so the named lists below are
    // handed over with std::move and are not to be read afterwards.
    const auto addList = [&](const char* key, const wchar_t* label, ZelProperty::Choices choices, int value) {
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(label), key,
                                IsEditable(key, item), value, true, false);
    };
    const auto addText = [&](const char* key, const wchar_t* label, const std::wstring& value) {
        properties.emplace_back(ZelProperty::TextType, Translate(label), key, IsEditable(key, item), value, true,
                                false);
    };
    const auto addFlag = [&](const char* key, const wchar_t* label, bool value) {
        properties.emplace_back(ZelProperty::BooleanType, Translate(label), key, IsEditable(key, item), value, true,
                                false);
    };

    const auto& stages = ZelCEManager::GetInstance().GetIPStages(instance->GetCEId());
    // A CE without instance stages gets no stage row at all, rather than one with an empty list.
    if (!stages.empty()) {
        ZelProperty::Choices choices;
        // All the CE's stages are offered in the order the manager holds them. No transition table
        // is consulted, unlike on the page sheet.
        for (const ZelIPStageData& stage : stages)
            ZelProperty::AddPropertyChoice(choices, stage.GetId(), stage.GetName());
        addList("InstancePub.Stage", L"Stage", std::move(choices), data.stageId);
    }
    ZelProperty::Choices schemas;
    for (const auto& [id, schema] : global.GetSchemas(false))
        ZelProperty::AddPropertyChoice(schemas, id, schema.GetName());
    addList("InstancePub.Schema", L"Schema", std::move(schemas), data.schemaId);
    ZelProperty::Choices docNames = GeneratorChoicesOfKind(kDocNameGenerators);
    // This row is left out when there are no generators of its kind, and its list has no blank
    // choice. The PDF and page-info rows below are always added, even with an empty list.
    if (!docNames.empty())
        addList("InstancePub.GeneratorDocName", L"Generator Doc Names", std::move(docNames), data.docNameGenerator);
    addList("InstancePub.GeneratorPdfName", L"Generator PDF Names", GeneratorChoicesWithBlank(kPdfNameGenerators),
            data.pdfNameGenerator);
    addList("InstancePub.GeneratorPageInfo", L"Generator Page Info", GeneratorChoicesWithBlank(kPageInfoGenerators),
            data.pageInfoGenerator);
    addText("InstancePub.IdentityCode", L"Identity code", data.identityCode);
    ZelProperty::Choices flatPlans;
    // The choice values are the stored codes, not list positions: a flat plan type of 1 shows the
    // second entry. A code added here must be one the data can hold.
    ZelProperty::AddPropertyChoice(flatPlans, 0, Translate(L"Variable"));
    ZelProperty::AddPropertyChoice(flatPlans, 1, Translate(L"Fijo"));
    addList("InstancePub.FlatPlan", L"Flat plan type", std::move(flatPlans), data.flatPlanType);
    addText("InstancePub.DocStylesName", L"Styles doc", data.docStylesName);
    properties.emplace_back(ZelProperty::DateType, Translate(L"Closed date"), "InstancePub.ClosedDate",
                            IsEditable("InstancePub.ClosedDate", item), data.closedDate, true, false);
    // The data holds a user id; the row shows the name looked up for it as plain text, so the id
    // cannot be read back from the row.
    addText("InstancePub.ClosedBy", L"Closed by", global.GetUserName(data.closedBy));
    addFlag("InstancePub.TrackChanges", L"Track changes", data.trackChanges);
    addFlag("InstancePub.SendPublicityNotify", L"Notify publicity", data.notifyPublicity);
    properties.emplace_back(ZelProperty::DecimalType, Translate(L"Price"), "InstancePub.Price",
                            IsEditable("InstancePub.Price", item), data.price, true, false);
    // Three modes with the stored values 0, 1 and 2, so a folio source of 2 shows "Order".
    // Changing the row needs a privilege of its own.
    ZelProperty::Choices folioModes;
    ZelProperty::AddPropertyChoice(folioModes, 0, Translate(L"Manual"));
    ZelProperty::AddPropertyChoice(folioModes, 1, Translate(L"InDesign"));
    ZelProperty::AddPropertyChoice(folioModes, 2, Translate(L"Order"));
    addList("InstancePub.UseNumFolio", L"Use Num Folio", std::move(folioModes), data.folioSource);
    addFlag("InstancePub.LastPageBeforeFirst", L"Last page before first", data.lastPageBeforeFirst);
    ZelProperty::Choices layouts;
    // The layout's id is the choice value, matched against the instance's dummy layout id. No
    // blank choice is added, so an id without a cached layout has no entry.
    for (const auto& [id, layout] : global.GetDummyLayouts())
        ZelProperty::AddPropertyChoice(layouts, id, layout.GetName());
    addList("InstancePub.DummyLayoutId", L"Dummy Layout", std::move(layouts), data.dummyLayoutId);
}

bool ZelObjectPropertyPublicationInstance::IsEditable(const std::string& key, const ZelItem* item) const
{
    const bool allowed = ZelObjectProperty::IsEditable(key, item);
    const ZelItemPubInstance* instance = AsPubInstance(item);
    // Two cases share this return: a refusal by the base class stays false, and an item that is
    // not a publication instance keeps the base answer. Below this point the instance is not null
    // and the base has allowed the key.
    if (!allowed || instance == nullptr)
        return allowed;
    // Asks for the privilege in the instance's own CE and privilege group, so the same user may
    // get different answers for two instances.
    const auto has = [instance](int privilege) {
        return ZelPrivileges::GetInstance().HasPrivilege(privilege, instance->GetCEId(),
                                                         instance->GetData().privilegeGroupId);
    };
    if (key == "InstancePub.Stage")
        return has(kInstanceStagePrivilege);
    // Refused whatever the privileges; these rows only inform.
    if (key == "InstancePub.DocStylesName" || key == "InstancePub.ClosedDate" || key == "InstancePub.ClosedBy" ||
        key == "InstancePub.IdentityCode")
        return false;
    if (key == "InstancePub.TrackChanges")
        return has(kTrackChangesPrivilege);
    // Matches by prefix, so a key such as "InstancePub.Channel" followed by any suffix needs the
    // one channels privilege. An unrelated new key must not begin this way, or it would fall under
    // that rule.
    if (key.starts_with("InstancePub.Channel"))
        return has(kChannelsPrivilege);
    if (key == "InstancePub.Price")
        return has(kPricePrivilege);
    if (key == "InstancePub.UseNumFolio")
        return has(kFolioNumberingPrivilege);
    if (key == "InstancePub.DummyLayoutId")
        return has(kDummyLayoutPrivilege);
    // Keys without a rule of their own, such as the schema, the generators, the flat plan type and
    // the publicity notice, need nothing beyond the base permission. A new key is therefore
    // editable under it until a rule is added above.
    return true;
}
