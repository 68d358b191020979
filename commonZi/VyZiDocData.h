#pragma once
// The system's record on a document: server ids, counters and the check-out state of every EI.

#include "common/VySerializable.h"
#include "commonZi/VyDocEiInfo.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

/**
    One document's VyZiDocData record (current version 7, black-box key 0xC1A00, header tag 1),
    shared by every wrapper of the document. Both plug-ins are built from this one definition: it
    has no static data and its members are used directly across them.

    Obtained with Acquire, which asks the model utilities' registry, and given back with Release;
    the reference count starts at 1 and at zero the object leaves the registry and is deleted.
    The constructor reads the stored record (a missing one gives every field 0 or false and no EI
    entries, and nothing is stored unless something changes); Save stores it when modified, and
    the destructor saves it again unless removed or its document closed.

    Reading takes every version: the EI count is unsigned, a repeated EI id replaces its entry,
    version 1 drops its entries, an entry that fails to read ends the entries while reading goes
    on at the fields behind them, the dropped list of versions 4 to 6 is read and discarded, and a
    version above 7 reads as 7. Writing always writes version 7 without the dropped list.

    Changing operations mark the record modified; the setters of document id, type, last box id,
    last text-flow id and version number only on a change, those of document fields 19 and 20,
    the binary-EI link, the sync value and the style file name always, and the read-only setter
    never. Not copyable; main thread only.
*/
class VyZiDocData final : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 7;
    static constexpr std::uint32_t kKey = 0xC1A00;
    static constexpr std::int32_t kTag = 1;

    /** Builds the record and reads it from the document. */
    explicit VyZiDocData(const hs::UIDRef& document);
    ~VyZiDocData() override;
    VyZiDocData(const VyZiDocData&) = delete;
    VyZiDocData& operator=(const VyZiDocData&) = delete;

    /** The document's registered record with one more reference; null when the model utilities
        are not there. */
    static VyZiDocData* Acquire(const hs::UIDRef& document);
    /** The registry's key of a document's record: its database's address. */
    static hs::uint64 RegistryKey(const hs::UIDRef& document)
    {
        return static_cast<hs::uint64>(reinterpret_cast<std::uintptr_t>(document.GetDataBase()));
    }
    void AddRef() { ++references_; }
    /** Drops a reference; at zero the record leaves the registry (unless its document closed)
        and deletes itself. */
    void Release();
    /** Before the document closes: its record, if registered, leaves the registry and lets go of
        the document, so wrappers that outlive the document keep a record that stores nothing
        (its changes go with the closing document) and a document opened later in the same place
        gets a record of its own. */
    static void DocumentClosing(const hs::UIDRef& document);
    std::int32_t GetReferenceCount() const { return references_; }

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    /** Every stored field to zero or false; the EI entries stay. */
    void Init();
    /** Stores the record when modified and clears the flag. */
    void Save();
    /** Removes the stored block; nothing is stored afterwards. */
    void RemoveData();
    /** Whether the record has let go of its closed document. */
    bool IsDetached() const { return detached_; }
    bool IsModified() const { return modified_; }
    const hs::UIDRef& GetDocument() const { return document_; }

    std::int32_t GetDocumentId() const { return documentId_; }
    void SetDocumentId(std::int32_t value) { SetOnChange(documentId_, value); }
    std::int32_t GetDocumentType() const { return documentType_; }
    void SetDocumentType(std::int32_t value) { SetOnChange(documentType_, value); }
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    std::int32_t GetLastBoxId() const { return lastBoxId_; }
    void SetLastBoxId(std::int32_t value) { SetOnChange(lastBoxId_, value); }
    std::int32_t GetVersionNumber() const { return versionNumber_; }
    void SetVersionNumber(std::int32_t value) { SetOnChange(versionNumber_, value); }
    std::int32_t GetLastTextFlowId() const { return lastTextFlowId_; }
    void SetLastTextFlowId(std::int32_t value) { SetOnChange(lastTextFlowId_, value); }
    std::int32_t GetDocInfo19() const { return docInfo19_; }
    void SetDocInfo19(std::int32_t value) { SetAlways(docInfo19_, value); }
    std::int32_t GetDocInfo20() const { return docInfo20_; }
    void SetDocInfo20(std::int32_t value) { SetAlways(docInfo20_, value); }
    std::int32_t GetBinaryEiLink() const { return binaryEiLink_; }
    void SetBinaryEiLink(std::int32_t value) { SetAlways(binaryEiLink_, value); }
    std::int32_t GetSyncValue() const { return syncValue_; }
    void SetSyncValue(std::int32_t value) { SetAlways(syncValue_, value); }
    const std::wstring& GetStyleFileName() const { return styleFileName_; }
    void SetStyleFileName(const std::wstring& value);

    /** The entry of the EI, owned by the record; null when there is none. */
    VyDocEiInfo* FindEiInfo(std::int32_t eiId) const;
    bool HasEi(std::int32_t eiId) const { return entries_.count(eiId) == 1; }
    /** The first entry in EI id order whose extra EI id equals the value; null when none. Looked
        up in an index kept with the entries (a frame asks once per EI id it stores), so entries
        change through SetEiInfo and RemoveEiInfo only. */
    VyDocEiInfo* FindEiInfoByExtraId(std::int32_t extraEiId) const;
    /** Copies every field into the entry of its EI id, creating the entry when missing. */
    void SetEiInfo(const VyDocEiInfo& info);
    /** Deletes the entry; nothing (no modified mark) when there is none. */
    void RemoveEiInfo(std::int32_t eiId);
    /** Deletes every entry without marking the record modified. */
    void ClearEiInfos()
    {
        entries_.clear();
        byExtraId_.clear();
    }
    void ClearEiInfosModified();
    /** Every entry: page id 0 when its EI type is neither 0 nor 1 (negative types too), not in
        layout. */
    void ResetEiLayoutMarks();
    std::size_t GetEiCount() const { return entries_.size(); }

    void GetEiIds(std::set<std::int32_t>& ids) const;
    void GetLayoutCheckedOutEis(std::set<std::int32_t>& ids) const;
    void GetContentCheckedOutEis(std::set<std::int32_t>& ids) const;
    /** Adds the EIs whose layout and content are both checked out. */
    void GetFullyCheckedOutEis(std::set<std::int32_t>& ids) const;
    /** Entries with either check-out mark set. */
    int CountCheckedOutEis() const;
    /** Adds the EIs whose page id is in pageIds; with onlyCheckedOut, only those with either mark. */
    void GetEisOnPages(const std::set<std::int32_t>& pageIds, std::set<std::int32_t>& ids, bool onlyCheckedOut) const;

private:
    void SetOnChange(std::int32_t& field, std::int32_t value)
    {
        if (field == value)
            return;
        field = value;
        modified_ = true;
    }
    void SetAlways(std::int32_t& field, std::int32_t value)
    {
        field = value;
        modified_ = true;
    }
    bool ReadEntries(VySerializer& in);
    bool ReadDroppedList(VySerializer& in);
    void Index(const VyDocEiInfo& entry);
    void Unindex(const VyDocEiInfo& entry);

    hs::UIDRef document_;
    bool modified_ = false;
    bool removed_ = false;
    // Set when the document closed: nothing is read from or written to it any more.
    bool detached_ = false;
    std::int32_t references_ = 1;

    std::int32_t documentId_ = 0;
    std::int32_t documentType_ = 0;
    bool readOnly_ = false;
    std::int32_t lastBoxId_ = 0;
    bool keptFlags_[4] = {};
    std::int32_t versionNumber_ = 0;
    std::map<std::int32_t, std::unique_ptr<VyDocEiInfo>> entries_;
    // The EI ids of the entries by their extra EI id.
    std::map<std::int32_t, std::set<std::int32_t>> byExtraId_;
    std::int32_t docInfo19_ = 0;
    std::int32_t docInfo20_ = 0;
    std::wstring styleFileName_;
    std::int32_t syncValue_ = 0;
    std::int32_t lastTextFlowId_ = 0;
    std::int32_t binaryEiLink_ = 0;
};
