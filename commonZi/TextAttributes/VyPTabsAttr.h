#pragma once
// The paragraph's own tab stops ("PTABS"): "off", or "on:" and the stops joined by "|", each its
// alignment tag, position, ":", leader, ":" and, for a stop aligned on a character, that character.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPTabsAttr : public VyKeyedAttributes
{
public:
    explicit VyPTabsAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Adds one tab-stop table. Empty fields keep their place; a stop without an alignment tag
        starts with its position. Each stop starts with the host's default alignment character of
        the thread, and a stop that names its character makes it that default, as a user's choice
        in the host does: it carries over to the later stops and to the values applied later. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
