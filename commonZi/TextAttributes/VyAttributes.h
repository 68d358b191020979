#pragma once
// The base of every keyed text attribute: one key, the text rendered from the host, the known
// value (last written or last taken from text) and the pending flag of the reading side.

#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace hs {
class AttributeBossList;
class IComposedStyle;
class ICompositionStyle;
class IDocument;
class IListStyle;
class IPMUnknown;
class ITextScanner;
}  // namespace hs

class VyStyle;

/** Main thread only. Writing: Write renders the host value at a position and appends a processing
    instruction (target = key, data = text) when the text differs from the known value. Reading:
    TakeFromText keeps the value of the key and marks it pending; ApplyToList adds the host
    attributes for it to the caller's list. Numbers that do not read raise std::bad_cast. */
class VyAttributes
{
public:
    VyAttributes(VyStyle* owner, const wchar_t* key);
    virtual ~VyAttributes();

    VyAttributes(const VyAttributes&) = delete;
    VyAttributes& operator=(const VyAttributes&) = delete;

    /** Forgets the known value and the pending flag. */
    virtual void Reset();
    /** The base part: appends the current text as an instruction when it is new (see class). The
        data never holds "?>": it is written "? >"; the known value keeps the unchanged text. */
    virtual bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                       XERCES_CPP_NAMESPACE::DOMElement* parent);
    virtual void SetSource(hs::InterfacePtr<hs::IPMUnknown> source);
    /** The base accepts nothing. */
    virtual bool TakeFromText(const std::wstring& key, const std::wstring& value);
    /** The base adds nothing and returns false. */
    virtual bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list);

    const std::wstring& GetValue() const { return value_; }
    VyStyle* GetOwner() const { return owner_; }
    const wchar_t* GetKey() const { return key_; }
    const hs::InterfacePtr<hs::IPMUnknown>& GetSourceRef() const { return source_; }
    /** True when the text is not empty and differs from the known value. */
    bool DiffersFromValue(const std::wstring& text) const;
    bool IsPending() const { return pending_; }

    /** The owner's document context (may be null). */
    hs::IDocument* GetContextDocument() const;
    /** The owner's context, else the document of the session's current context; no reference
        for the caller. */
    hs::IDocument* GetDocument() const;
    /** The source's scanner, with a reference for the caller; null without a source. */
    hs::ITextScanner* QueryScanner() const;
    /** The composed style at the position (no reference; length of its run when asked). */
    hs::IComposedStyle* QueryStyleAt(hs::int32 position, hs::int32* length = nullptr) const;
    /** The composed style's composition (0x210) and list (0x1A402) facets, with a reference. */
    hs::ICompositionStyle* QueryCompositionStyleAt(hs::int32 position) const;
    hs::IListStyle* QueryListStyleAt(hs::int32 position) const;
    /** The host attribute of the class over the run that starts at the position, queried for the
        value interface, with a reference; null when any step fails. */
    hs::IPMUnknown* QueryRunAttributeAt(hs::int32 position, hs::ClassID attributeClass, hs::PMIID iid) const;

    hs::UID FindSwatchByColour(const std::wstring& colour) const;
    /** The first colour swatch of the document's swatch list with that colour text; 0 if none. */
    static hs::UID FindSwatchInDocument(hs::IDocument* document, const std::wstring& colour);
    /** The UID when it names a swatch of that colour in GetDocument, else the first swatch of the
        colour (0 if none). A UID text that is not a whole integer raises std::bad_cast. */
    hs::UID ResolveSwatch(const std::wstring& uidText, const std::wstring& colour) const;
    /** The colour text of the swatch in GetDocument, "auto" for UID 0. */
    std::wstring ColourTextOrAuto(hs::UID swatch) const;

protected:
    /** QueryRunAttributeAt for the value interface I (queried by its default IID), owned. */
    template <class I>
    hs::InterfacePtr<I> QueryRunValue(hs::int32 position, hs::ClassID attributeClass) const
    {
        return hs::InterfacePtr<I>(static_cast<I*>(QueryRunAttributeAt(position, attributeClass, I::kDefaultIID)));
    }
    template <class I>
    hs::InterfacePtr<I> QueryRunValue(hs::int32 position, hs::uint32 attributeClass) const
    {
        return QueryRunValue<I>(position, hs::ClassID{attributeClass});
    }

    /** The text the subclass renders before calling the base Write. */
    std::wstring& Text() { return text_; }
    void TakeValue(const std::wstring& value);
    /** Replaces the known value; the pending flag stays as it is. */
    void SetValue(const std::wstring& value) { value_ = value; }
    /** For a run that has no value of the key (no language, no features): appends the key with
        empty data when a value written earlier may still be in force with the reader (one was
        written since the last empty one, whatever Reset happened between), so that the reader
        does not carry it on; then the known value is empty. Nothing otherwise. True when written. */
    bool WriteNone(XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Appends an instruction (target, data) to the parent, the data made safe as in Write; false
        without a document or parent. */
    static bool AppendInstruction(XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent,
                                  const wchar_t* target, const std::wstring& data);

private:
    VyStyle* owner_;
    const wchar_t* key_;
    std::wstring text_;
    std::wstring value_;
    hs::InterfacePtr<hs::IPMUnknown> source_;
    bool pending_ = false;
    // A value was written since the last empty one (see WriteNone).
    bool valueInForce_ = false;
};
