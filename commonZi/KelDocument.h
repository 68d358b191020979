#pragma once
// The system's view of one open document: its shared system record, per-EI map and transient values.

#include "commonZi/KelBoxKey.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiDocument.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SDApplyDocPage;
class VyZiDocData;

/**
    A ZiDocument that also holds one counted reference to the document's shared VyZiDocData record
    (server document id, type, version, box-id counter, the per-EI map and the server values kept
    with the document). A document belongs to the system when its record carries a document id
    other than 0.

    All wrappers of one document share one record, so a change made through one is seen at once
    through the others; it reaches the document's stored data with SaveDocData, Close,
    SaveWithCheckoutMarksCleared or the last release. Without a record (no document, or no model
    utilities) getters answer 0, false or an empty result and setters do nothing.

    Transient values live on the document's IVyTransDocData, queried for each call and released
    again; without it getters answer 0 and setters do nothing. Main thread only.
*/
class KelDocument : public ZiDocument
{
public:
    KelDocument() = default;
    /** Acquires the record only when the source refers to a document. */
    KelDocument(const KelDocument& other);
    /** Acquire the document's record, also for an empty reference. */
    explicit KelDocument(const ZiDocument& document);
    explicit KelDocument(const hs::UIDRef& ref);
    KelDocument& operator=(const KelDocument& other);
    ~KelDocument() override;

    /** Drops the held record, opens, and acquires the opened document's record on success. */
    bool Open(const std::wstring& path, bool withView) override;
    /** Refers to the front document; after a failure no record is held (reference unchanged). */
    bool UseActiveDocument() override;
    /** Requests the close in the transient data, stores a modified record, drops it and closes
        (the host's close discards unsaved changes). */
    void Close() override;

    /** Marks the file for deletion once closed; closes unless a close was already requested. */
    void CloseDeletingFile();
    /** Marks the repository folder for removal once closed; closes unless already requested. */
    void CloseRemovingFolder();
    /** Closes every open document whose record carries a document id; the others stay open. */
    static void CloseSystemDocuments();

    // Document values.
    std::int32_t GetDocumentId() const;
    /** False without a record. */
    bool SetDocumentId(std::int32_t id);
    std::int32_t GetDocType() const;
    void SetDocType(std::int32_t type);
    /** The record's read-only flag (the document was opened as a read-only copy). */
    bool IsReadOnly() const;
    void SetReadOnly(bool value);
    std::int32_t GetLastBoxId() const;
    /** Increments and answers the last box id; 0 without a record. */
    std::int32_t NextBoxId();
    std::int32_t GetLastTextFlowId() const;
    void SetLastTextFlowId(std::int32_t id);
    std::int32_t GetVersion() const;
    void SetVersion(std::int32_t version);
    std::int32_t GetDocInfo19() const;
    void SetDocInfo19(std::int32_t value);
    std::int32_t GetDocInfo20() const;
    void SetDocInfo20(std::int32_t value);
    void SetStyleFileName(const std::wstring& name);
    std::int32_t GetSyncValue() const;
    void SetSyncValue(std::int32_t value);
    std::int32_t GetBinaryEiLink() const;
    void SetBinaryEiLink(std::int32_t value);
    /** The last node id kept in the system data: the last box id. */
    std::int32_t GetLastId() const;

    // Transient values.
    std::int32_t GetCeId() const;
    void SetCeId(std::int32_t id);
    std::int32_t GetPrivilegeScopeId() const;
    void SetPrivilegeScopeId(std::int32_t id);
    std::int32_t GetInstPubId() const;
    void SetInstPubId(std::int32_t id);
    std::int32_t GetPreviewResolution() const;
    void SetPreviewResolution(std::int32_t dpi);
    std::int32_t GetPreviewScale() const;
    void SetPreviewScale(std::int32_t thousandths);
    std::int32_t GetPreviewFixedWidth() const;
    void SetPreviewFixedWidth(std::int32_t pixels);

    // Record keeping.
    /** Stores the record when modified and clears the mark. */
    void SaveDocData();
    /** Removes the stored record, drops it and acquires the document's record again. */
    void ResetDocData();
    /** ResetDocData, then removes the stored record of every page. Writes nothing itself. */
    void ResetAllSystemData();
    /** Saves the document with the check-out marks of its EIs cleared, then sets the marks again
        (state flags false) and answers the save's result. */
    bool SaveWithCheckoutMarksCleared();

    // Per-EI map.
    void SetEiInfo(std::int32_t eiId, std::int32_t extraEiId, std::int32_t pageId, bool contentCheckedOut,
                   bool layoutCheckedOut);
    /** Renumbering: an entry holding the extra id under another EI id moves to eiId; otherwise
        the entry of eiId takes the extra id. The extra id 0 never moves an entry. */
    void SetEiExtraId(std::int32_t eiId, std::int32_t extraEiId);
    void SetEiText(std::int32_t eiId, const std::wstring& text);
    void SetEiContentCheckout(std::int32_t eiId, bool state, bool checkedOut);
    void SetEiLayoutCheckout(std::int32_t eiId, bool state, bool checkedOut);
    void SetEiType(std::int32_t eiId, std::int32_t type);
    void RemoveEiInfo(std::int32_t eiId);
    void ClearEiInfos();
    bool HasEiInfo(std::int32_t eiId) const;
    void GetEiIds(std::set<int>& ids) const;
    /** The flag takes the mark; false (and the flag false) without an entry. */
    bool IsEiContentCheckedOut(std::int32_t eiId, bool& checkedOut) const;
    bool IsEiLayoutCheckedOut(std::int32_t eiId, bool& checkedOut) const;
    /** Layout or content mark set. */
    bool IsEiCheckedOut(std::int32_t eiId) const;
    int CountCheckedOutEis() const;
    void GetContentCheckedOutEis(std::set<int>& ids) const;
    void GetLayoutCheckedOutEis(std::set<int>& ids) const;
    void GetEisOnPages(const std::set<int>& pageIds, std::set<int>& eiIds, bool onlyCheckedOut) const;
    std::int32_t GetEiType(std::int32_t eiId) const;
    bool IsEiInLayout(std::int32_t eiId) const;
    std::int32_t GetEiPageId(std::int32_t eiId) const;
    /** The entry's integer sent back at check-in: its page id; 0 without an entry. */
    std::int32_t GetEiValue(std::int32_t eiId) const;
    /** 0 for 0; the entry's extra id (also 0) when there is an entry; the id itself otherwise. */
    std::int32_t GetExtraEiId(std::int32_t eiId) const;
    /** 0 for 0; the first EI (in id order) recording the extra id; the id itself otherwise. */
    std::int32_t GetEiIdFromExtraId(std::int32_t extraEiId) const;

    // Downloads into the folder of the document's file.
    /** Downloads the file of a virtual path; true with path set when the server's file is there
        as a regular file. Throws VySoapException (internal error) when the document has no file. */
    bool DownloadVirtualPathFile(std::int32_t virtualPathId, const std::wstring& fileName, std::wstring& path,
                                 bool reportErrors);
    /** Downloads a binary's interchange file; the path the server named, or empty. */
    std::wstring DownloadBinaryInterchange(std::int32_t binaryId);

    // Frames as a whole (KelDocumentFrames.cpp).
    using ZiDocument::GetPageItems;
    /** Appends the page items of the spreads (with masters: of the master spreads), the four flags
        passed to the traversal, the excluded kinds left out. */
    void GetPageItems(std::vector<KelPageItem>& items, bool expandGroups, bool masters, bool includeStoryFrames,
                      bool includeCellFrames) const;
    /** The items of the host's layout selection (graphic-cell frames not), the excluded kinds left out. */
    void GetSelectedPageItems(std::vector<KelPageItem>& items, bool expandGroups, bool includeStoryFrames) const;
    /** The page items of the spreads whose EI id is in the set. */
    void GetEiFrames(const std::set<int>& eiIds, std::vector<KelPageItem>& items, bool expandGroups,
                     bool includeStoryFrames) const;
    /** GetEiFrames of each EI of the set (groups not expanded, no story frames), from one walk of
        the document; an EI without frames has no entry. */
    void GetFramesByEi(const std::set<int>& eiIds, std::map<int, std::vector<KelPageItem>>& frames) const;
    /** Brings the per-EI map's layout marks and page ids in step with all frames of the spreads and
        gives the frames their page's EI and a box id where missing; nothing without system data. */
    void UpdateEisFromFrames();
    /** The per-frame pass of UpdateEisFromFrames over the given frames only, marks not reset first. */
    void UpdateEisFromFrameList(const std::vector<KelPageItem>& frames);
    /** Writes the document id into every preview frame of the spreads and master spreads. */
    void StampDocumentIdOnFrames();
    /** Position locks and the movable adornment from the layout marks, edit locks from the content
        marks; nothing without system data. */
    void ApplyCheckoutLocks();
    void UnlockAllFrames();
    /** Keeps each preview frame's current snapshot as the reference of the next MakeFramePreviews. */
    void StorePreviewSnapshots();
    /** Forgets the reference snapshot of every checked-out preview frame, forcing its next render. */
    void ClearPreviewSnapshots();
    /** Writes and queues the previews of the checked-out frames that changed; false when one could
        not be written (the others are still made). */
    bool MakeFramePreviews(const std::wstring& folder);
    /** Takes the selected frames (and what travels with them) out of their EI; false without a
        selection. */
    bool DetachSelectionFromEi(bool anchoredItems);
    /** Frame records reduced to their binary ids and unlocked, page records and the document record
        removed. */
    void DetachAllFrames();
    /** Removes every tag run and insertion point of every story, last story first. */
    void RemoveTagsAndInsertionPoints();
    /** DetachAllFrames, then RemoveTagsAndInsertionPoints. */
    void DetachFromSystem();
    /** Processes the per-story host command for each story, also for stories the commands add. */
    void RunCommandOnEachStory();
    /** Processes the all-stories flag command once with the flag as its bool data. */
    void RunStoriesFlagCommand(bool flag);
    /** Marks in the content of EIs anchored in another EI's story where they sit ("inlineUID"). */
    void UpdateInlineIds();

    // Deleted EIs, open-document lookups and style names (KelDocumentLookups.cpp).
    /** A style's name with "/" between its groups, and the same path with "#\#". */
    using StyleNamePair = std::pair<std::wstring, std::wstring>;
    /** Asks the server which EIs of the document and its frames were deleted and detaches them, then
        removes orphan insertion points (also when the call fails). */
    void CheckDeletedEis();
    /** The ids of the set that the server reports deleted; empty when the call fails. */
    std::set<int> FindServerDeletedEis(const std::set<int>& ids) const;
    /** Frames of the EIs go to their page's own EI, their tag runs and map entries are removed. */
    void DetachDeletedEis(const std::set<int>& ids);
    /** Removes the insertion points whose id no frame of the spreads carries. */
    void RemoveOrphanInsertionPoints();
    static void GetOpenDocumentsOfType(std::int32_t type, std::vector<KelDocument>& documents);
    /** Not read-only; empty when none matches. */
    static KelDocument FindOpenDocument(std::int32_t documentId, std::int32_t type);
    static KelDocument FindOpenReadOnlyDocument(std::int32_t documentId, std::int32_t type);
    static KelDocument FindOpenDocumentWithEi(std::int32_t eiId, std::int32_t type);
    /** The open document whose file is the same file as the path (read-only ones too). */
    static KelDocument FindOpenDocumentByPath(const std::wstring& path);
    /** The extra id of the first not read-only document of the type recording the EI; else the id. */
    static std::int32_t GetExtraEiIdInOpenDocuments(std::int32_t eiId, std::int32_t type);
    /** The first page with the server page id among the not read-only documents of the type; page
        empty when none, document set only on a match. */
    static void FindOpenPageById(KelPage& page, std::int32_t pageId, std::int32_t type, KelDocument& document);
    void GetStyleNames(std::vector<StyleNamePair>& names) const;

    // Pages, page order and EI layouts (KelDocumentPages.cpp).
    /** Finds, for a server page id, the page of the target document that carries it. */
    class LocatePage
    {
    public:
        /** The target is not owned. */
        explicit LocatePage(KelDocument* target) : target_(target) {}
        virtual ~LocatePage() = default;
        LocatePage(const LocatePage&) = delete;
        LocatePage& operator=(const LocatePage&) = delete;
        /** FindPageById of the target; an empty page when none carries the id. */
        virtual void Locate(KelPage& page, std::int32_t pageId);

    protected:
        KelDocument* target_;
    };
    /** One EI's frames on one page: positions and sizes in hundredths of a percent of the page. */
    struct EiLayout
    {
        std::int32_t eiId = 0;
        std::int32_t pageId = 0;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        /** The highest stacking position among the EI's frames on the page. */
        std::int32_t stackingPosition = 0;
    };
    using ZiDocument::GetPages;
    void GetPages(std::vector<KelPage>& pages) const;
    /** An empty page when none carries the id. */
    void FindPageById(KelPage& page, std::int32_t pageId) const;
    void GetPagesOfEis(const std::set<int>& eiIds, std::vector<KelPage>& pages) const;
    void GetCheckedOutPages(std::vector<KelPage>& pages) const;
    /** Rebuilds the spreads in the pages' stored order; throws VySoapException when a page cannot be
        moved. */
    void SortPages();
    /** Moves the page into the spread at the position code; the host's error code (0 on success). */
    int MovePageToSpread(const hs::UIDRef& page, const hs::UIDRef& spread, int value, int position);
    /** Appends the EI's layout per page and sorts the whole vector by stacking position; false for
        types 1 and 2 and when nothing was appended. */
    bool GetEiLayouts(std::int32_t eiId, std::vector<EiLayout>& layouts);
    /** The same from the EI's frames as GetFramesByEi gives them, for callers that lay out many EIs
        (one walk of the document instead of one per EI). */
    bool GetEiLayouts(std::int32_t eiId, const std::vector<KelPageItem>& frames, std::vector<EiLayout>& layouts);

    /** Downloads the binary into the folder of the document's file; true and the full path when a
        file arrived, else false with the path unchanged. */
    bool DownloadBinary(std::int32_t binaryId, std::wstring& path, bool showErrors);

private:
    void AcquireData();
    void ReleaseData();

    VyZiDocData* data_ = nullptr;

public:
    // Merging a newer version of the document (KelDocumentMerge.cpp).
    /** Frames of EIs not checked out (and template frames) taken from the source, the content of
        checked-out EIs exchanged; false when a thread of copied frames could not be rebuilt whole. */
    bool MergeFramesFrom(const std::set<int>& checkedOutEis, KelDocument& source, bool takeUnchecked);
    /** Shapes of other users (owner not 0 and not the user) replaced by the source's. */
    void MergeAnnotationsFrom(const KelDocument& source, std::int32_t userId);
    /** A frame copied from another document and the frame it was copied from. */
    struct CopiedFrame {
        KelPageItem source;
        KelPageItem copy;
    };
    /** Copies the frames onto the pages that the locator finds for their source pages' server page
        ids, consecutive frames of one page at a time; each copy is paired with its source, in the
        order of the copies' box keys (copies of one key in the order they were made). Copies of one
        key stay apart, so that two frames that both arrive without a box id are both there. */
    void CopyItemsToPages(KelDocument& source, const std::vector<KelPageItem>& frames,
                          std::vector<CopiedFrame>& copies, LocatePage& locator);
    /** Threads the copies as their sources are threaded; false when a copy is missing (that thread
        ends there). */
    bool ThreadCopiedFrames(KelDocument& source, const std::vector<CopiedFrame>& copies);

private:
    void SyncStoredEiIds(const std::vector<KelPageItem>& sourceFrames, const KelDocument& source,
                         const std::vector<KelPageItem>& targetFrames);
    void ExchangeCheckedOutContent(const std::set<int>& checkedOutEis,
                                   const std::map<KelBoxKey, KelPageItem>& sourceByKey,
                                   const std::map<KelBoxKey, KelPageItem>& targetByKey);
    void SelectMergeFrames(const std::vector<KelPageItem>& frames, const std::set<int>& checkedOutEis,
                           bool takeUnchecked, std::vector<KelPageItem>& selected) const;

public:
    // Copying pages and pasting boxes for the engine (defined in the model library only).
    /** A LocatePage that first replaces a source page id by the target page id its map holds for
        it; ids the map does not hold are located as they are. */
    class LocatePastePage : public LocatePage
    {
    public:
        LocatePastePage(KelDocument* target, std::map<std::int32_t, std::int32_t> pageMap)
            : LocatePage(target), pageMap_(std::move(pageMap))
        {
        }
        void Locate(KelPage& page, std::int32_t pageId) override;

    private:
        std::map<std::int32_t, std::int32_t> pageMap_;
    };
    /** Duplicates pages of another open document into this one, with the document observer off and
        the merging flag set meanwhile (both given back on every way out); copies receives the new
        pages in the host's order, and is left empty when the host refuses the duplication. */
    void CopyPages(std::vector<KelPage>& copies, const std::vector<KelPage>& pages);
    /** Applies the record's tag replacements to the page whose server id is the record's page id;
        throws VySoapException (internal error, "Page not found") when no page carries it. */
    void ReplaceTags(const SDApplyDocPage& record);
    /** Copies the boxes of the source pages onto consecutive pages of this document from the page
        with the target server page id on, gives the copies new box ids and has the server register
        the new EIs of types above 100 (command 294), tagging their frames with the EIs it made.
        The merging flag is set meanwhile. Throws VySoapException (internal error, with the
        command's error text) when the registration fails; the copies then stay. `registered`,
        when given, receives the server ids of the EIs the server made as soon as it answered, so
        that a caller can undo the registration after a later failure. */
    void PasteBoxes(const std::vector<KelPage>& sourcePages, std::int32_t targetPageId,
                    std::vector<std::int32_t>* registered = nullptr);
};
