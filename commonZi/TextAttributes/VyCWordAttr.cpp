/*
 * Maps a composed style's number to a word and back through one list, with the getter and adder
 * chosen by the subclass.
 */
#include "commonZi/TextAttributes/VyCWordAttr.h"

using namespace hs;

// The span does not own the words: the array must outlive the attribute and hold at least one
// word, since Write falls back to front().
VyCWordAttr::VyCWordAttr(VyStyle* owner, const wchar_t* key, std::span<const wchar_t* const> words, Getter getter,
                         ClassID attributeClass, Adder adder)
    : VyKeyedAttributes(owner, key), words_(words), getter_(getter), attributeClass_(attributeClass), adder_(adder)
{
}

bool VyCWordAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    if (const IComposedStyle* style = QueryStyleAt(position)) {
        const int32 number = (style->*getter_)();
        // The sign is tested before the cast, because -1 as size_t would become a huge index.
        Text() = number >= 0 && static_cast<std::size_t>(number) < words_.size() ? words_[static_cast<std::size_t>(number)]
                                                                               : words_.front();
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCWordAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    int32 number = 0;
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (GetValue() == words_[i]) {
            number = static_cast<int32>(i);
            break;
        }
    // Unknown text still adds an attribute, with number 0.
    adder_(*list, attributeClass_, number);
    return true;
}
