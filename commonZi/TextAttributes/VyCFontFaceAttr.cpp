/*
 * Turns a run's font family into text and the text back into a font family UID. Both directions
 * need the style name held by the owner's CFONTSTYLE attribute, which each call looks up afresh.
 * Write compares both names with the known values, and ApplyToList resolves them as one pair,
 * feeding a substitute's names back into both attributes.
 */
#include "commonZi/TextAttributes/VyCFontFaceAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCFontStyleAttr.h"
#include "commonZi/TextAttributes/VyFontNames.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "host/documents/IDocument.h"
#include "host/fonts/IFontGroupList.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IPMFont.h"
#include "host/session/ISession.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

namespace {
constexpr wchar_t kFontStyleKey[] = L"CFONTSTYLE";
}

VyCFontFaceAttr::VyCFontFaceAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CFONTFACE") {}

bool VyCFontFaceAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    VyAttributes* partner = GetOwner() ? GetOwner()->FindAttribute(kFontStyleKey) : nullptr;
    Text().clear();
    std::wstring family;
    std::wstring style;
    if (VyReadFontNames(*this, position, &family, &style)) {
        // From family F in Regular to F in Bold the family text stays the same; resetting both
        // attributes is what gets F written again beside the new style.
        if (partner != nullptr && (DiffersFromValue(family) || partner->DiffersFromValue(style))) {
            Reset();
            partner->Reset();
        }
        Text() = family;
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCFontFaceAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    VyAttributes* partner = GetOwner() ? GetOwner()->FindAttribute(kFontStyleKey) : nullptr;
    // The result tells whether a value was pending, not whether an attribute was added: a pending
    // face without its partner adds nothing and still returns true.
    if (!IsPending() || partner == nullptr)
        return IsPending();
    const InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    IDocument* document = GetDocument();
    const InterfacePtr<IFontGroupList> groups(document ? document->GetDocWorkSpace() : UIDRef(), IID_IFONTGROUPLIST);
    if (!fonts || !groups)
        return true;

    PMString family(GetValue());
    PMString style(partner->GetValue());
    const InterfacePtr<IPMFont> font(fonts->QueryFont(family, style));
    UID uid = font ? groups->GetFontGroupUID(font.get(), kTrue) : kInvalidUID;
    if (uid == kInvalidUID) {
        const PMString replacement = GetOwner()->LookupFont(family, style);
        if (!replacement.IsEmpty() && fonts->IsFontAvailable(replacement, kFontMgrFlags)) {
            const InterfacePtr<IPMFont> substitute(fonts->QueryFont(replacement, 0, kFontMgrFlags, kFontMgrHinting, 0));
            if (substitute) {
                uid = groups->GetFontGroupUID(substitute.get(), kTrue);
                // Both locals take the substitute's names, so the lookup by name below uses them
                // too if the substitute got no UID.
                family = substitute->GetFamilyName();
                style = substitute->GetStyleName();
                if (auto* styleAttribute = dynamic_cast<VyCFontStyleAttr*>(partner))
                    styleAttribute->ReplaceStyleName(style.GetWString());
                SetValue(family.GetWString());
            }
        }
    }
    // Last resort by name alone; its result is added unchecked, even when it is kInvalidUID.
    if (uid == kInvalidUID)
        uid = groups->GetFontGroupUID(family, style, kTrue);
    VyAttrFields::Add<ITextAttrUID>(*list, ClassID{0x1B2B}, uid);
    return true;
}
