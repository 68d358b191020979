#pragma once
// The node filter that stops a content walk at processing instructions of one target.

#include <xercesc/dom/DOMNodeFilter.hpp>

/**
    Accepts the processing instructions whose target equals the filter's text (compared as 16-bit
    units; a null and an empty text are equal) and rejects every other node. The text is not owned:
    it must outlive the filter. Not copyable.
*/
class KelContentNodeFilterByPI : public XERCES_CPP_NAMESPACE::DOMNodeFilter
{
public:
    explicit KelContentNodeFilterByPI(const XMLCh* target) : target_(target) {}
    ~KelContentNodeFilterByPI() override = default;
    KelContentNodeFilterByPI(const KelContentNodeFilterByPI&) = delete;
    KelContentNodeFilterByPI& operator=(const KelContentNodeFilterByPI&) = delete;

    FilterAction acceptNode(const XERCES_CPP_NAMESPACE::DOMNode* node) const override;

private:
    const XMLCh* target_;
};
