#pragma once
// Wrapper of one host page.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <string>
#include <vector>

class ZiPageItem;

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
    /** A new empty rectangular graphic frame at (x, y) from the margin origin (fromMargin) or the
        page origin, on the normal part of the document's first layer; empty when it cannot be
        made. */
    ZiPageItem CreateFrame(double x, double y, double width, double height, bool fromMargin) const;
    /** Moves the item to (x, y) from the margin origin (fromMargin) or the page origin and gives it
        the width and height. */
    void PlaceItem(double x, double y, double width, double height, const ZiPageItem& item, bool fromMargin) const;
    /** Copies items of this page to the session's scrap, recording for each item (in list order)
        the place of its layer's name in names and whether it lies on the layer's guide part;
        origin receives this page's margin origin. False for an empty list or a failed copy. */
    bool CopyItemsToScrap(hs::PMPoint& origin, const hs::UIDList& items, std::vector<std::wstring>& names,
                          std::vector<int>& indices, std::vector<int>& guideFlags) const;
    /** Pastes the scrap onto this page at the place the items had relative to the copy's margin
        origin (origin), on the active layer, then moves each pasted item to the layer of its
        recorded name (its guide part when flagged), keeping its lock. pasted receives the new
        items; untouched when the paste fails. A paste the host refuses leaves no pending host error
        unless keepRefusal, for a caller whose command sequence must see it and end undone. */
    void PasteItemsFromScrap(const hs::PMPoint& origin, hs::UIDList& pasted, const std::vector<std::wstring>& names,
                             const std::vector<int>& indices, const std::vector<int>& guideFlags,
                             bool keepRefusal = false) const;
    /** Writes the page alone to a PDF file with the settings of the named preset (letter case
        ignored), the hidden items (when given) left out; width and height receive the document's
        page size first. False when the preset is unknown or the export fails; `failure`, when
        given, then receives why (the host's message, "no space left on device" for a full disk). */
    bool ExportPdf(const std::wstring& path, const std::wstring& presetName, double& width, double& height,
                   const hs::UIDList* hiddenItems, const std::wstring& text, std::wstring* failure = nullptr) const;
    /** Deletes the page with the host's delete-page command; true when it reports no error. */
    bool Delete() const;

private:
    hs::UIDRef ref_;
};
