#pragma once
// The font family name of a run ("CFONTFACE"). It works with the owner's "CFONTSTYLE" attribute:
// when the face or the style changes, both are written again; on reading, the pair is resolved to
// a font family of the document, through the owner's font substitutions for fonts the machine
// lacks.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCFontFaceAttr : public VyKeyedAttributes
{
public:
    explicit VyCFontFaceAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Adds the font family UID of the pair (this value, the style attribute's value, pending or
        not). A pair the machine lacks takes the owner's substitution when its font is available:
        its family is applied and both known values become the replacement's names. Failing that,
        the font group list's UID for the names (0 included). Nothing without a style attribute, a
        font manager, a document or its font group list. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
