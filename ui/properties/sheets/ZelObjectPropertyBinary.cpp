/*
 * Lists a binary's properties and narrows which of them may be edited. The file type held by the
 * item decides which stages are offered, so the two lists depend on each other. IsEditable can
 * only take away what the base rule grants: it asks the base first and then applies the limits of
 * each key.
 */
#include "ui/properties/sheets/ZelObjectPropertyBinary.h"

#include "common/VyTranslations.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemBinary.h"

namespace
{
constexpr int kBinaryKind = 16;
constexpr int kBinaryStagePrivilege = 1129;
constexpr int kBinaryFileTypePrivilege = 1130;

// Null for a null item, another class or another kind, so callers need a single test before they
// use the result.
const ZelItemBinary* AsBinary(const ZelItem* item)
{
    const auto* binary = dynamic_cast<const ZelItemBinary*>(item);
    return binary != nullptr && binary->GetKind() == kBinaryKind ? binary : nullptr;
}
} // namespace

ZelObjectPropertyBinary::ZelObjectPropertyBinary() = default;

ZelObjectPropertyBinary::~ZelObjectPropertyBinary() = default;

int ZelObjectPropertyBinary::GetKind() const
{
    return kBinaryKind;
}

std::wstring ZelObjectPropertyBinary::GetTitle() const
{
    return Translate(L"Binary");
}

void ZelObjectPropertyBinary::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const ZelItemBinary* binary = AsBinary(item);
    if (binary == nullptr)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemBinary::Data& data = binary->GetData();
    ZelGlobalData& global = ZelGlobalData::GetInstance();

    properties.emplace_back(ZelProperty::TextType, Translate(L"Checked out by"), "Binary.Checkoutby",
                            IsEditable("Binary.Checkoutby", item), binary->GetCheckedOutBy(), true, false);
    properties.emplace_back(ZelProperty::TextType, Translate(L"File name"), "Binary.FileName",
                            IsEditable("Binary.FileName", item), binary->GetFileName(), true, false);
    // Without file types the property is left out altogether, rather than shown with an empty
    // list.
    const auto& fileTypes = global.GetBinaryFileTypes();
    if (!fileTypes.empty()) {
        ZelProperty::Choices choices;
        for (const auto& [id, fileType] : fileTypes)
            ZelProperty::AddPropertyChoice(choices, id, fileType.GetName());
        // The last argument is true only here: a new file type makes the stage choices below out
        // of date, so the panel has to rebuild them.
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(L"File Type"),
                                "Binary.ID_BINFILETYPE", IsEditable("Binary.ID_BINFILETYPE", item), data.fileTypeId,
                                true, true);
    }
    // Looked up by the item's current file type, not by its CE. A type without stages gives no
    // stage property.
    const auto& stages = global.GetBinaryStages(data.fileTypeId);
    if (!stages.empty()) {
        ZelProperty::Choices choices;
        for (const ZelBinaryStageData& stage : stages)
            ZelProperty::AddPropertyChoice(choices, stage.GetId(), stage.GetName());
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(L"Stage"), "Binary.Stage",
                                IsEditable("Binary.Stage", item), data.stageId, true, false);
    }
}

bool ZelObjectPropertyBinary::IsEditable(const std::string& key, const ZelItem* item) const
{
    // A refusal by the base is final: holding 1129 does not open the stage to a user whom the
    // common rule turns down.
    if (!ZelObjectProperty::IsEditable(key, item))
        return false;
    // For an item that is not a binary the base's consent stands, as none of the keys below apply.
    if (AsBinary(item) == nullptr)
        return true;
    if (key == "Binary.Checkoutby" || key == "Binary.FileName")
        return false;
    if (key == "Binary.Stage")
        return ZelPrivileges::GetInstance().HasPrivilege(kBinaryStagePrivilege, 0, 0);
    if (key == "Binary.ID_BINFILETYPE")
        return ZelPrivileges::GetInstance().HasPrivilege(kBinaryFileTypePrivilege, 0, 0);
    return true;
}
