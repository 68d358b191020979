#pragma once
// The node filter with which a content finds its elements by node id.

#include <xercesc/dom/DOMNodeFilter.hpp>

#include <set>

/**
    Accepts the elements whose "nodeid" is in its set, skips other elements (an id of 0, a missing
    or non-numeric id counts as 0) and rejects every node that is not an element. The id is read
    by the XML library's integer reader, white space around it trimmed.

    Used with a node iterator over a document element that shows elements only, entity references
    expanded; the filter must outlive the iterator. Not copyable.
*/
class KelContentNodeFilterByIndex : public XERCES_CPP_NAMESPACE::DOMNodeFilter
{
public:
    KelContentNodeFilterByIndex() = default;
    ~KelContentNodeFilterByIndex() override = default;
    KelContentNodeFilterByIndex(const KelContentNodeFilterByIndex&) = delete;
    KelContentNodeFilterByIndex& operator=(const KelContentNodeFilterByIndex&) = delete;

    FilterAction acceptNode(const XERCES_CPP_NAMESPACE::DOMNode* node) const override;
    /** Every node kind (0xFFFF); the iterator's own mask narrows it. The XML library does not ask
        its filters this, so it is a virtual of its own here. */
    virtual ShowType getWhatToShow() const;

    void AddIndex(int nodeId) { ids_.insert(nodeId); }

private:
    std::set<int> ids_;
};
