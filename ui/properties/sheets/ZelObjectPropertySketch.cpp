/*
 * Builds the property rows of a sketch and gives its name an editing rule of its own.
 * GetItemProperties adds the owner's name after the base rows, and IsEditable hands every key but
 * the name to the base class.
 */
#include "ui/properties/sheets/ZelObjectPropertySketch.h"

#include "common/VyTranslations.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemSketch.h"

namespace
{
constexpr int kSketchKind = 18;
constexpr int kRenameSketchPrivilege = 1103;

// Null for a null item, another class or another kind.
const ZelItemSketch* AsSketch(const ZelItem* item)
{
    const auto* sketch = dynamic_cast<const ZelItemSketch*>(item);
    return sketch != nullptr && sketch->GetKind() == kSketchKind ? sketch : nullptr;
}
} // namespace

ZelObjectPropertySketch::ZelObjectPropertySketch() = default;

ZelObjectPropertySketch::~ZelObjectPropertySketch() = default;

int ZelObjectPropertySketch::GetKind() const
{
    return kSketchKind;
}

std::wstring ZelObjectPropertySketch::GetTitle() const
{
    return Translate(L"Sketch");
}

void ZelObjectPropertySketch::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const ZelItemSketch* sketch = AsSketch(item);
    if (sketch == nullptr)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Propietary"), "Sketch.Propietary",
                            IsEditable("Sketch.Propietary", item), sketch->GetOwnerName(), true, false);
}

bool ZelObjectPropertySketch::IsEditable(const std::string& key, const ZelItem* item) const
{
    const ZelItemSketch* sketch = AsSketch(item);
    // For the name the base rule is not asked at all, so its refusal cannot block an owner.
    if (sketch == nullptr || key != "Sketch.ItemName")
        return ZelObjectProperty::IsEditable(key, item);
    // Either condition is enough: without the privilege, user 42 can rename a sketch whose owner
    // id is 42, but no other.
    return ZelPrivileges::GetInstance().HasPrivilege(kRenameSketchPrivilege, 0, 0) ||
           ZelLoginData::GetInstance().GetUserId() == sketch->GetOwnerId();
}
