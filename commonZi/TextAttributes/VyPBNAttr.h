#pragma once
// The paragraph's list ("PBN"): "none", "B:" and the bullet fields, or "N:" and the numbering
// fields. A numbered value may mark one of the list styles configured for the user; applying it
// then also adds the attributes of the matching paragraph style.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

#include <vector>

namespace hs {
class IListStyle;
}

class VyPBNAttr : public VyKeyedAttributes
{
public:
    explicit VyPBNAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Reads the fields in the order they are written, empty fields in their place; the list
        type is added last. A number that does not read raises std::bad_cast. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

    /** Append the bullet or numbering fields to the text. A style, family or face that cannot be
        found keeps the place of its fields (its UID with an empty name, an empty glyph), so the
        other settings of the list still travel; false, with the text unchanged, only when the
        source or a numbering attribute is missing. */
    bool WriteBullets(hs::int32 position, hs::InterfacePtr<hs::IListStyle> listStyle, std::wstring& text) const;
    bool WriteNumbering(hs::int32 position, hs::InterfacePtr<hs::IListStyle> listStyle, std::wstring& text) const;
    /** Add the attributes of the fields after the list-type tag. */
    void ApplyBullets(std::shared_ptr<hs::AttributeBossList> list, const std::vector<std::wstring>& fields) const;
    void ApplyNumbering(std::shared_ptr<hs::AttributeBossList> list, const std::vector<std::wstring>& fields) const;
};

/** "U" 0, "F" 1, any other text 2. */
int BulletKindFromTag(const std::wstring& tag);
/** Whether the code point is one of the invisible characters a rendered list number skips. */
bool IsInvisibleChar(char32_t codePoint);
