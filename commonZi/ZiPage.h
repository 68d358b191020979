#pragma once
// Wrapper of one host page.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <string>

/**
    Names one host page by its UIDRef. Copied by value; owns nothing of the host; invalid while
    it holds the null reference (no database or UID 0). Nothing here throws: a missing host
    interface gives the neutral value. Main thread only.
*/
class ZiPage
{
public:
    ZiPage() = default;
    explicit ZiPage(const hs::UIDRef& ref) : ref_(ref) {}
    virtual ~ZiPage() = default;
    ZiPage(const ZiPage&) = default;
    ZiPage& operator=(const ZiPage&) = default;

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }
    void SetUIDRef(const hs::UIDRef& ref) { ref_ = ref; }

    /** The root object of the page's database. */
    hs::UIDRef GetDocumentUIDRef() const;
    /** 1-based place in the document's page list; 0 when the page is not listed. */
    int GetPageNumber() const;
    /** The page string without section prefix read as a decimal number ("C" locale); 0, with one
        ERROR line, when it is not a number (roman numerals). */
    int GetFolioNumber() const;
    /** The page string with the section prefix. */
    std::wstring GetPageString() const;
    /** 3 for a left page, 1 single, 2 right; 0 when the host gives no position. */
    int GetPageSide() const;

    /** Width and height of the page's bounds; untouched without geometry. */
    void GetSize(double& width, double& height) const;
    /** The page's bounds in spread coordinates; untouched without geometry or transform. */
    void GetSpreadBounds(double& left, double& top, double& width, double& height) const;
    /** The page's bounds less its four margins; untouched without geometry or margins. */
    void GetMarginBoxSize(double& width, double& height) const;
    /** The left and top margins as a point in page coordinates. */
    hs::PMPoint GetMarginOffset() const;
    /** GetMarginOffset in spread coordinates (unchanged without a transform). */
    hs::PMPoint GetMarginOrigin() const;
    /** The page's top-left in spread coordinates. */
    hs::PMPoint GetPageOrigin() const;
    /** The margin origin read through the margins; the page origin without margin data. */
    hs::PMPoint GetMarginOriginInSpread() const;
    /** The first spread of the document whose pages include this one; null when none. */
    hs::UIDRef GetSpreadRef() const;
    /** Appends the items lying on the page, in the spread's order: a group only with includeGroups
        and when not listed yet (its members only with expandGroups), any other item without a
        duplicate check; then what lies below each item, with the same flags. */
    void CollectPageItems(hs::UIDList& list, bool expandGroups, bool includeStoryFrames, bool includeGroups,
                          bool includeCellFrames) const;
    /** Deletes the page with the host's delete-page command; true when it reports no error. */
    bool Delete() const;

private:
    hs::UIDRef ref_;
};
