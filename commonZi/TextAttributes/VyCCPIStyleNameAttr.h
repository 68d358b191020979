#pragma once
// The custom processing instruction tied to a run's character style ("CPI"): "on:" and the id of
// the server's definition whose name is the style's group path, or "off". Reading only takes the
// value.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCCPIStyleNameAttr : public VyKeyedAttributes
{
public:
    explicit VyCCPIStyleNameAttr(VyStyle* owner);
    /** The path is the names of the enclosing style groups and the style's name joined by "/"
        ("Print/News/Body"); it matches the definition of kind 1 or 2 with the lowest id whose name
        equals it ignoring case. The definitions are read from the server once per process. */
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
};
