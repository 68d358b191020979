#pragma once
// A line under or through a text run with its weight, offset, colour, tint, overprint and gap
// settings: "off", or "on:" and nine fields. The underline and the strikethrough share the form
// and differ in their host classes and in how the line counts as on.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCLineAttr : public VyKeyedAttributes
{
public:
    /** The host classes of one kind of line, in the order of the written fields. */
    struct Classes {
        hs::uint32 on;
        hs::uint32 weight;
        hs::uint32 offset;
        hs::uint32 type;
        hs::uint32 colour;
        hs::uint32 tint;
        hs::uint32 overprint;
        hs::uint32 gapTint;
        hs::uint32 gapOverprint;
    };

    VyCLineAttr(VyStyle* owner, const wchar_t* key, const Classes& classes);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Empty fields keep their place: the empty colour field of a line without swatch does not
        shift the tint and the fields after it. The colour is the document's first swatch of that
        colour text; none for an empty field or for the colour of the run's text read with it
        ("CCOLOR" of the owner), which is what a line without a colour of its own writes. A weight
        or offset "auto" applies the automatic value -9999. Type and gap colour are not applied. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

protected:
    /** Whether the composed style at the position has the line on. */
    virtual bool IsOn(const hs::IComposedStyle& style) const = 0;
    /** Adds the on/off attribute of the line. */
    virtual bool AddOnOff(hs::AttributeBossList& list, bool on) const = 0;

    const Classes& GetClasses() const { return classes_; }

private:
    Classes classes_;
};
