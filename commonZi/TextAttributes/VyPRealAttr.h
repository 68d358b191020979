#pragma once
// A paragraph setting that is one real of the composition settings, written and applied as is.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"
#include "host/textattrs/ICompositionStyle.h"

class VyPRealAttr : public VyKeyedAttributes
{
public:
    using Getter = hs::PMReal (hs::ICompositionStyle::*)() const;

    VyPRealAttr(VyStyle* owner, const wchar_t* key, hs::ClassID attributeClass, Getter getter);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

private:
    hs::ClassID attributeClass_;
    Getter getter_;
};
