#pragma once
// The base of the style containers: the attributes it owns, in order, and its document context.

#include "host/base/HostTypes.h"
#include "host/base/PMString.h"
#include "host/objects/InterfacePtr.h"

#include <xercesc/util/XercesDefs.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace hs {
class AttributeBossList;
class IDocument;
class IPMUnknown;
}  // namespace hs

class VyAttributes;

/** Groups the attributes of one kind of formatting and drives them as one, in the order of its
    list: that order is the writing order at one text position, the order a key read from text is
    offered and the order host attributes enter a list. The derived class fills the list in its
    constructor; it never changes afterwards.

    A value that does not read never leaves ApplyToList: the attribute's host attributes are
    dropped, one WARN line is logged and the next attribute is applied.

    Main thread only. The context is not owned; null means the document of the session's current
    context. Not copyable. */
class VyStyle
{
public:
    explicit VyStyle(hs::IDocument* context = nullptr);
    virtual ~VyStyle();

    VyStyle(const VyStyle&) = delete;
    VyStyle& operator=(const VyStyle&) = delete;

    /** Every attribute forgets its known value and pending flag. */
    virtual void Reset();
    /** Every attribute writes at the position (only values that changed). True. */
    virtual bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                       XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Every attribute keeps its own counted reference to the source. */
    virtual void SetSource(const hs::InterfacePtr<hs::IPMUnknown>& source);
    /** Offers the pair to the attributes of that key in order; true at the first that takes it. */
    virtual bool TakeFromText(const std::wstring& key, const std::wstring& value);
    /** Each pending attribute adds its host attributes to the list (see class). True; the pending
        flags stay. */
    virtual bool ApplyToList(const std::shared_ptr<hs::AttributeBossList>& list);
    /** The first attribute whose key equals the key exactly (a null key counts as empty); null
        when none. */
    virtual VyAttributes* FindAttribute(const std::wstring& key) const;
    virtual hs::IDocument* GetContext() const { return context_; }
    virtual void SetContext(hs::IDocument* context) { context_ = context; }
    /** The font to use in place of the family and style; empty here. */
    virtual hs::PMString LookupFont(const hs::PMString& family, const hs::PMString& style) const;

    const std::vector<std::unique_ptr<VyAttributes>>& GetAttributes() const { return attributes_; }

    /** The key of the attribute, empty for a null key. */
    static std::wstring KeyOf(const VyAttributes& attribute);
    /** Runs the step; an exception it raises is logged as one WARN line naming the key, the value
        and the reason and is not passed on. True when the step ended normally. */
    static bool RunOrWarn(const std::wstring& key, const std::wstring& value, const std::function<void()>& step);

protected:
    /** Appends an attribute the container owns from now on; returns it. */
    VyAttributes* AddAttribute(std::unique_ptr<VyAttributes> attribute);
    /** Adds the pending attribute's host attributes to the list through a scratch list merged
        only when the whole value applied (see class). */
    static void ApplyPendingToList(VyAttributes& attribute, const std::shared_ptr<hs::AttributeBossList>& list);

private:
    std::vector<std::unique_ptr<VyAttributes>> attributes_;
    hs::IDocument* context_;
};
