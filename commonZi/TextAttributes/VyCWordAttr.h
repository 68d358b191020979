#pragma once
// A character setting of the composed style that is a small number written as a word: the word at
// the number's index, the first word for a number outside the list; on reading, the index of the
// word (exact, case-sensitive), 0 for any other text.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"
#include "host/textattrs/IComposedStyle.h"

#include <span>

class VyCWordAttr : public VyKeyedAttributes
{
public:
    using Getter = hs::int32 (hs::IComposedStyle::*)() const;
    using Adder = bool (*)(hs::AttributeBossList&, hs::ClassID, const hs::int32&);

    VyCWordAttr(VyStyle* owner, const wchar_t* key, std::span<const wchar_t* const> words, Getter getter,
                hs::ClassID attributeClass, Adder adder);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

private:
    std::span<const wchar_t* const> words_;
    Getter getter_;
    hs::ClassID attributeClass_;
    Adder adder_;
};
