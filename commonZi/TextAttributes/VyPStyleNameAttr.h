#pragma once
// The name of the paragraph style at a position ("PSTYLENAME"); applied by the container.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPStyleNameAttr : public VyKeyedAttributes
{
public:
    explicit VyPStyleNameAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;

    /** The name of the paragraph style at the position of the story the source names; empty
        when there is none. */
    static std::wstring StyleNameAt(const hs::IPMUnknown* source, hs::int32 position);
};
