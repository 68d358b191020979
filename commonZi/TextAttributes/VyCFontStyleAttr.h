#pragma once
// The font style name of a run ("CFONTSTYLE"), with the "CBOLD" and "CITALIC" switches written
// for readers of the content (never read back).

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCFontStyleAttr : public VyKeyedAttributes
{
public:
    explicit VyCFontStyleAttr(VyStyle* owner);
    /** Writes CBOLD and CITALIC when they differ from the last ones written (a Reset does not
        forget those), then the style name when it changed. */
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

    /** The face attribute's substitution: the replacement's style name becomes the known value
        (pending unchanged). */
    void ReplaceStyleName(const std::wstring& style) { SetValue(style); }

private:
    std::wstring lastBold_;
    std::wstring lastItalic_;
};
