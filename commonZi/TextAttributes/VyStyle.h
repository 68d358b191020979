#pragma once
// The base of the style containers: the attributes it owns, in order, and its document context.

#include "host/base/PMString.h"

#include <memory>
#include <string>
#include <vector>

namespace hs {
class IDocument;
}

class VyAttributes;

/** Main thread only. The context is not owned; null means the document of the session's current
    context. */
class VyStyle
{
public:
    explicit VyStyle(hs::IDocument* context = nullptr);
    virtual ~VyStyle();

    VyStyle(const VyStyle&) = delete;
    VyStyle& operator=(const VyStyle&) = delete;

    /** The first attribute of the list whose key equals the key exactly; null when none. */
    virtual VyAttributes* FindAttribute(const std::wstring& key) const;
    virtual hs::IDocument* GetContext() const { return context_; }
    virtual void SetContext(hs::IDocument* context) { context_ = context; }
    /** The font to use in place of the family and style; empty here. */
    virtual hs::PMString LookupFont(const hs::PMString& family, const hs::PMString& style) const;

    const std::vector<std::unique_ptr<VyAttributes>>& GetAttributes() const { return attributes_; }

protected:
    /** Appends an attribute the container owns from now on; returns it. */
    VyAttributes* AddAttribute(std::unique_ptr<VyAttributes> attribute);

private:
    std::vector<std::unique_ptr<VyAttributes>> attributes_;
    hs::IDocument* context_;
};
