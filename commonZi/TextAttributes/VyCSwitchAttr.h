#pragma once
// A character switch of the composition settings, written "on" or "off"; only "on" sets it.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"
#include "host/textattrs/ICompositionStyle.h"

class VyCSwitchAttr : public VyKeyedAttributes
{
public:
    using Getter = hs::bool16 (hs::ICompositionStyle::*)() const;

    VyCSwitchAttr(VyStyle* owner, const wchar_t* key, Getter getter, hs::ClassID attributeClass);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

private:
    Getter getter_;
    hs::ClassID attributeClass_;
};
