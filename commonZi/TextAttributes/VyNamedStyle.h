#pragma once
// The base of the containers whose formatting carries a style name: the name attribute comes first
// in every step, and a new name makes the whole list write again.

#include "commonZi/TextAttributes/VyStyle.h"

#include "host/base/HostIDs.h"

/** The style-name attribute is a member outside the list. Writing: when the name wrote (the
    style changed), every list attribute is reset so that each writes its non-empty value again:
    after a style change all values are repeated, elsewhere only changes stand. Reading: the name's
    key is answered by the name attribute alone; the name adds nothing to a list, it is applied by
    ApplyNamedStyle. Main thread only; not copyable. */
class VyNamedStyle : public VyStyle
{
public:
    using NameFactory = std::unique_ptr<VyAttributes> (*)(VyStyle* owner);
    /** The factory makes the style-name attribute with this container as its owner. */
    VyNamedStyle(hs::IDocument* context, NameFactory makeStyleName);
    template <class Attribute>
    static std::unique_ptr<VyAttributes> MakeStyleName(VyStyle* owner)
    {
        return std::make_unique<Attribute>(owner);
    }
    ~VyNamedStyle() override;

    void Reset() override;
    /** Writes the name, then the list as described above. True. */
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    void SetSource(const hs::InterfacePtr<hs::IPMUnknown>& source) override;
    bool TakeFromText(const std::wstring& key, const std::wstring& value) override;
    VyAttributes* FindAttribute(const std::wstring& key) const override;

    /** Applies the named style read from text to the range of the source; nothing here. */
    virtual void ApplyNamedStyle(hs::int32 start, hs::int32 length);

    VyAttributes& GetStyleNameAttribute() const { return *styleName_; }

protected:
    /** Writes as Write does; true when the style name wrote. */
    bool WriteNamed(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** The named-style step: with a pending name, the style of that name among the styles the
        manager interface of the document's workspace holds is applied to the range of the
        source's text as the kind (character 0x235, paragraph 0x236). The document is the one that
        holds the source's text, whatever the context or the front document: a style found in
        another document would be applied by a UID that means nothing, or something else, here.
        Ends quietly at any missing object or unknown name; the command's result is ignored. */
    void ApplyStyleByName(hs::int32 start, hs::int32 length, hs::PMIID manager, hs::ClassID kind) const;

private:
    std::unique_ptr<VyAttributes> styleName_;
};
