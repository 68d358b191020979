#pragma once
// A document's hyperlink table, read for one story at a time.

#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"

#include <memory>

class ArrayPtrIDHyperlink;
class ArrayPtrIDHyperlinkDestination;

namespace hs {
class IHyperlinkTable;
}

/** Holds the document's hyperlink table from construction to destruction. The arrays it builds are
    always made (empty without a table). Read only; main thread only. */
class IDHyperlinkTable
{
public:
    explicit IDHyperlinkTable(const hs::UIDRef& document);
    ~IDHyperlinkTable();
    IDHyperlinkTable(const IDHyperlinkTable&) = delete;
    IDHyperlinkTable& operator=(const IDHyperlinkTable&) = delete;

    /** The hyperlinks whose source lies in the story, in table order. */
    std::shared_ptr<ArrayPtrIDHyperlink> GetHyperlinks(hs::UID story) const;
    /** The text-anchor destinations in the story, in destination-set order, each with the first
        bookmark (by table index) that points at it recorded. */
    std::shared_ptr<ArrayPtrIDHyperlinkDestination> GetTextDestinations(hs::UID story) const;

private:
    hs::UIDRef document_;
    hs::InterfacePtr<hs::IHyperlinkTable> table_;
};
