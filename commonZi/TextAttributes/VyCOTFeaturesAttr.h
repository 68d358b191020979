#pragma once
// The OpenType features of a run ("COTFEATURES"): their four-character tags, one after another.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCOTFeaturesAttr : public VyKeyedAttributes
{
public:
    explicit VyCOTFeaturesAttr(VyStyle* owner);
    /** A run without features after one with features writes an empty instruction, so that a
        reader does not carry the earlier features on (WriteNone). */
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** The value in groups of four characters; a group whose first character is not an ASCII
        letter or digit, or that holds a character beyond ASCII, is skipped, as is a shorter last
        group. The list may be empty. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
