#pragma once
// Wrapper of one document open in the host, and the list of open documents.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <memory>
#include <string>
#include <vector>

class ArrayPtrIDHyperlink;
class ArrayPtrIDHyperlinkDestination;
class ZiPage;
class ZiPageItem;

/**
    Names one host document by its UIDRef (the document's database and the UID of its root object).
    Copied by value; owns nothing of the host; may outlive the document. Host interfaces are taken
    per call and released before the call returns; nothing here throws: a missing interface gives
    the neutral value (false, 0, empty). Main thread only.
*/
class ZiDocument
{
public:
    ZiDocument() = default;
    explicit ZiDocument(const hs::UIDRef& ref) : ref_(ref) {}
    virtual ~ZiDocument() = default;
    ZiDocument(const ZiDocument&) = default;
    ZiDocument& operator=(const ZiDocument&) = default;

    /** Opens the file without dialogs; withView is passed on to the host's open. True when this call
        opened a document (the wrapper then refers to it). A failed open clears the host's global
        error and keeps the wrapper's reference. */
    virtual bool Open(const std::wstring& path, bool withView);
    /** Refers to the document of the host's active context; false (reference unchanged) without one. */
    virtual bool UseActiveDocument();
    /** Saves the document under the path, keeping its document value; processed at once, or
        scheduled with schedule. False when the processed save left a host error (read and cleared)
        or when scheduling fails. */
    virtual bool SaveAs(const std::wstring& path, bool schedule);
    /** Saves unsaved changes (true and no write without any), then waits for background tasks. */
    virtual bool Save();
    /** Discards unsaved changes, waits for background tasks and closes the document; the wrapper
        becomes empty unless the host refuses the close. */
    virtual void Close();

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }

    /** Converted: the file opened from; else the current file, else the one opened from. False and
        path untouched when there is none. */
    bool GetFilePath(std::wstring& path) const;
    std::wstring GetName() const;
    bool IsReadOnly() const;

    int GetPageCount() const;
    void GetPages(std::vector<ZiPage>& pages) const;
    /** Empty page outside 0..count-1. */
    ZiPage GetPageByIndex(int index) const;
    /** The page of the front layout view, in this document's database; empty without one. */
    ZiPage GetCurrentPage() const;

    /** Appends each story once: the stories of the story list in order, each followed by the
        stories of the tables first met in its text. */
    void GetStories(hs::UIDList& stories) const;

    /** The items of every spread (with masters: every master spread), groups always listed. */
    void CollectPageItems(hs::UIDList& list, bool expandGroups, bool masters, bool includeStoryFrames,
                          bool includeCellFrames) const;
    /** CollectPageItems without the excluded kinds. */
    void GetPageItems(std::vector<ZiPageItem>& items, bool expandGroups, bool masters, bool includeStoryFrames,
                      bool includeCellFrames) const;
    /** Appends the items of the host's layout selection in selection order, without a duplicate
        check: with expandGroups a group is followed by what lies below it; with includeStoryFrames
        an item is followed by the frames of the story it shows. */
    void CollectSelectedItems(hs::UIDList& list, bool expandGroups, bool includeStoryFrames,
                              bool includeCellFrames) const;
    /** Deletes the items with one host command (none for an empty vector); always true. */
    bool DeleteItems(const std::vector<ZiPageItem>& items) const;
    /** Copies the items to the session's scrap: 0 on success, the clipboard's code while it is busy
        (nothing copied), else the host's error code (no host error is left pending). */
    int CopyItemsToScrap(const hs::UIDList& items) const;

    /** The hyperlinks whose source lies in the story, in the hyperlink table's order. */
    std::shared_ptr<ArrayPtrIDHyperlink> GetHyperlinks(hs::UID story) const;
    /** The text-anchor destinations in the story, each with its bookmark recorded. */
    std::shared_ptr<ArrayPtrIDHyperlinkDestination> GetTextDestinations(hs::UID story) const;

    bool HasMissingFonts() const;
    /** True when a story's text does not fit its frames and its first frame is not on a master
        page (stories walked last to first). */
    bool HasOversetText() const;
    void InvalidateViews() const;
    /** Runs the host's document command on the document (after content changes). */
    void ExecuteDocCommand() const;
    /** Has the session's database service process the document before snapshots are taken. */
    void PrepareForSnapshots() const;
    /** Why the last Save of this wrapper failed, as the host said; empty when it did not fail or
        the host said nothing. */
    const std::wstring& GetSaveError() const { return saveError_; }

protected:
    void SetUIDRef(const hs::UIDRef& ref) { ref_ = ref; }
    /** Polls the host until no background task uses the document. */
    void WaitForBackgroundTasks() const;

private:
    hs::UIDRef ref_;
    std::wstring saveError_;

public:
    // Only the model plug-in uses this (defined in the model library).

    /** Has the session's command processor undo the value's steps of this document's database
        (command history slot 6 with the value and this document's UIDRef); nothing without a
        command history. */
    void RunHostAction4122(int value) const;
    /** Duplicates the pages (all of one document, the first page's database) into this document
        with the host's duplicate-pages command; answers the pages of the spreads it made, in the
        host's order. Empty for an empty input or a failed command. */
    std::vector<ZiPage> DuplicatePages(const std::vector<ZiPage>& pages) const;
};

/** Appends a wrapper for every open document, in the application's list order. */
void GetOpenDocuments(std::vector<ZiDocument>& documents);

/** The first open document whose name equals name exactly (UTF-16 units, case-sensitive); empty
    when none. */
ZiDocument FindOpenDocumentByName(const std::wstring& name);
