/*
 * Adds two text rows, the styles document and the short name, to the properties the base sheet
 * supplies for a publication. Both take their editable flag from IsEditable, which keeps any
 * refusal of the base class and adds one of its own. Items that are not publications get no rows
 * and keep the base answer.
 */
#include "ui/properties/sheets/ZelObjectPropertyPublication.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelItemPublication.h"

namespace
{
constexpr int kPublicationKind = 1;

const ZelItemPublication* AsPublication(const ZelItem* item)
{
    // Both the class and the kind must fit; a null item also gives null, so callers need only one
    // test.
    const auto* publication = dynamic_cast<const ZelItemPublication*>(item);
    return publication != nullptr && publication->GetKind() == kPublicationKind ? publication : nullptr;
}
} // namespace

ZelObjectPropertyPublication::ZelObjectPropertyPublication() = default;

ZelObjectPropertyPublication::~ZelObjectPropertyPublication() = default;

int ZelObjectPropertyPublication::GetKind() const
{
    return kPublicationKind;
}

std::wstring ZelObjectPropertyPublication::GetTitle() const
{
    return Translate(L"Publication");
}

void ZelObjectPropertyPublication::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const ZelItemPublication* publication = AsPublication(item);
    if (publication == nullptr)
        return;
    // Called first so that the common rows stand ahead of the two added below.
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemPublication::Data& data = publication->GetData();
    const auto add = [&](const char* key, const wchar_t* label, const std::wstring& value) {
        properties.emplace_back(ZelProperty::TextType, Translate(label), key, IsEditable(key, item), value, true,
                                false);
    };
    add("Publication.DocStylesName", L"Styles doc", data.docStylesName);
    add("Publication.ShortName", L"Short name", data.shortName);
}

bool ZelObjectPropertyPublication::IsEditable(const std::string& key, const ZelItem* item) const
{
    if (!ZelObjectProperty::IsEditable(key, item))
        return false;
    // Reached only when the base class allows the key. "Publication.ShortName" on a publication
    // gives true and "Publication.DocStylesName" gives false; for any other item the base
    // permission stands.
    return AsPublication(item) == nullptr || key != "Publication.DocStylesName";
}
