#pragma once
// The system's view of one page: its record, and the page operations of importing a server page.

#include "commonZi/ZiPage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KelPageItem;
class SDApplyDocPage;

/**
    A ZiPage whose editorial data lives in the page's VyZiPageData record and in the records of its
    frames. Each accessor reads the record for the one question (and a setter stores it when the
    value changes). The page operations (adverts, template frames, tag words) run inside the import
    of a server page. Copied by value; main thread only.
*/
class KelPage : public ZiPage
{
public:
    KelPage() = default;
    explicit KelPage(const ZiPage& page) : ZiPage(page) {}
    explicit KelPage(const hs::UIDRef& ref) : ZiPage(ref) {}
    ~KelPage() override = default;
    KelPage(const KelPage&) = default;
    KelPage& operator=(const KelPage&) = default;

    /** 0 without a record. */
    std::int32_t GetPageId() const;
    void SetPageId(std::int32_t id);
    std::int32_t GetOrder() const;
    void SetOrder(std::int32_t order);
    /** The EI id as the record stores it. */
    std::int32_t GetExtraEiId() const;
    /** 0 when the stored id is 0; else the stored id translated by the document's per-EI map. */
    std::int32_t GetEiId() const;
    /** The record becomes the empty record. */
    void RemoveData();

    /** Flags of the page's transient data (template frames applied, order set from the server,
        adverts placed); nothing when the page has none. */
    void SetTransientFlag1(bool value);
    void SetTransientFlag2(bool value);
    void SetTransientFlag3(bool value);

    /** Appends the page's items (ZiPage::CollectPageItems with the flags) but the excluded kinds. */
    void GetItems(std::vector<KelPageItem>& items, bool expandGroups, bool includeStoryFrames, bool includeGroups,
                  bool includeCellFrames) const;
    /** Copies items of the source page onto this page through the scrap, at the same place relative
        to the margin origin and on the layers of the same names, with the document observer held
        off for the paste; pasted (when given) receives the copies. The result is the copy step's.
        keepRefusal: a paste the host refuses stays the pending host error (ZiPage::PasteItemsFromScrap). */
    bool DuplicateItemsFrom(const std::vector<KelPageItem>& items, const KelPage& source,
                            std::vector<KelPageItem>* pasted = nullptr, bool keepRefusal = false) const;

    /** Places the record's adverts on the page's grid: frames of adverts already on the page are
        moved, new ones made and coloured, those of adverts no longer listed deleted. A record with
        no columns or rows is refused (one ERROR line, nothing changed). A file that cannot be
        placed ends the run with VyImportImageException; what was done before stays. */
    void PlaceAds(const SDApplyDocPage& record) const;
    /** Replaces the record's tag words (a later row wins) in the text of the frames flagged for it. */
    void ReplaceTags(const SDApplyDocPage& record) const;
    /** Replaces this page's template frames with copies of the template page's, each given a new
        box id, with the document observer held off throughout. */
    void ReplaceTemplateItems(const KelPage& templatePage) const;

    /** The page dump: number, ids and order, one line each, a blank line after. */
    std::wstring GetDebugText() const;

    /** Places the binaries and virtual-path files of the page's frames (not the embedded images or
        the text frames when asked to skip them); the first failure throws VyImportImageException. */
    void ImportFiles(bool skipEmbedded, bool skipTextFrames) const;
    /** The flags of the page's transient data; false when the page has none. */
    bool GetTransientFlag1() const;
    bool GetTransientFlag2() const;
    bool GetTransientFlag3() const;

private:
    /** The advert frames of the page by advert id (the later one of frames with the same id). */
    std::map<std::int32_t, KelPageItem> CollectAdFrames() const;
};
