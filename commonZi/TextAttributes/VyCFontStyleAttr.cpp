/*
 * Writes up to three instructions for a run, bold and italic switches first and the style name
 * last, but applies only the name. The switches keep their own last values here, while the name
 * goes through the base class.
 */
#include "commonZi/TextAttributes/VyCFontStyleAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyFontNames.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IStyleFlags.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyCFontStyleAttr::VyCFontStyleAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CFONTSTYLE") {}

bool VyCFontStyleAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    std::wstring bold = L"off";
    std::wstring italic = L"off";
    Text().clear();
    if (const IComposedStyle* style = QueryStyleAt(position)) {
        const InterfacePtr<IStyleFlags> flags(GetSourceRef().get(), IID_ISTYLEFLAGS);
        if (flags) {
            const int32 set = flags->GetStyleFlags(style);
            if (set & IStyleFlags::kBold)
                bold = L"on";
            if (set & IStyleFlags::kItalic)
                italic = L"on";
            std::wstring family;
            std::wstring styleName;
            if (VyReadFontNames(*this, position, &family, &styleName))
                Text() = styleName;
        }
    }
    // The last value moves on only after a successful append, so a failed one is tried again at
    // the next run. It starts empty, so the first run writes even "off"; after that, on, on, off
    // writes two instructions.
    if (bold != lastBold_ && AppendInstruction(document, parent, L"CBOLD", bold))
        lastBold_ = bold;
    if (italic != lastItalic_ && AppendInstruction(document, parent, L"CITALIC", italic))
        lastItalic_ = italic;
    return VyAttributes::Write(position, document, parent);
}

bool VyCFontStyleAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyAttrFields::Add<ITextAttrFontStyle>(*list, ClassID{0x1B02}, PMString(GetValue()));
    return IsPending();
}
