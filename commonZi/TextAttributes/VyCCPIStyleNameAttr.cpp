/*
 * Renders whether the character style at a position matches a custom instruction definition. It
 * builds the style's group path by climbing the hierarchy, then compares it without regard to case
 * with the definitions held by ZelGlobalData. The result goes through the base Write, so
 * consecutive runs with the same outcome give one instruction.
 */
#include "commonZi/TextAttributes/VyCCPIStyleNameAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCharStyleAt.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleInfo.h"
#include "session/ZelGlobalData.h"

#include <algorithm>
#include <cwctype>

using namespace hs;

namespace {

// Converts one wchar_t at a time by the C library's current locale, so the length never changes.
std::wstring LowerCased(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

// The style's name with the names of its enclosing groups in front, joined by "/".
std::wstring StyleGroupPath(const UIDRef& style, const IStyleInfo& info)
{
    std::wstring path = info.GetName().GetWString();
    const InterfacePtr<IStyleGroupHierarchy> node(style, IID_ISTYLEGROUPHIERARCHY);
    UID parent = node ? node->GetParentUID() : kInvalidUID;
    // Climbs from the style outwards, putting each name in front: "Body", "News/Body",
    // "Print/News/Body". The first node that is not a style group ends the climb and adds nothing
    // to the path.
    while (parent != kInvalidUID) {
        const UIDRef parentRef(style.GetDataBase(), parent);
        const InterfacePtr<IStyleGroupHierarchy> group(parentRef, IID_ISTYLEGROUPHIERARCHY);
        if (!group || group->GetHierarchyType() != IStyleGroupHierarchy::kStyleGroupNode)
            break;
        const InterfacePtr<IStyleGroup> named(parentRef, IID_ISTYLEGROUP);
        // A group without a name interface still adds its "/", which keeps the depth of the path.
        path = (named ? named->GetName().GetWString() : std::wstring()) + L"/" + path;
        parent = group->GetParentUID();
    }
    return path;
}

}  // namespace

VyCCPIStyleNameAttr::VyCCPIStyleNameAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CPI") {}

bool VyCCPIStyleNameAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // "off" is set beforehand and stays when there is no style or no match, so that an earlier
    // "on:" does not carry over to this run.
    Text() = L"off";
    const UIDRef style = VyAppliedCharStyle(*this, position);
    const InterfacePtr<IStyleInfo> info(style, IID_ISTYLEINFO);
    if (info) {
        const std::wstring path = LowerCased(StyleGroupPath(style, *info));
        // The first match ends the search. A definition with id 12 named "print/news/body" gives
        // "on:12" for the style "Print/News/Body"; definitions of other kinds are passed over even
        // when the name fits.
        for (const auto& [id, definition] : ZelGlobalData::GetInstance().GetCustomPIData())
            if ((definition.GetKind() == 1 || definition.GetKind() == 2) && LowerCased(definition.GetName()) == path) {
                Text() = L"on:" + VyAttrFields::IntText(id);
                break;
            }
    }
    return VyAttributes::Write(position, document, parent);
}
