/*
 * Ties each wrapper to the system record of the document it refers to, and passes reads and writes
 * of that record through null checks. The base class holds the document reference while data_
 * holds one counted reference to the record, so code that changes the document also releases and
 * acquires the record. Per-EI changes copy an entry, alter the copy and write it back with
 * SetEiInfo. Transient values bypass the record and are queried from the document for each call.
 * Closing requests the close first, then saves and releases the record, and only then lets the
 * base class close.
 */
#include "commonZi/KelDocument.h"

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "common/VyTranslations.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "host/objects/InterfacePtr.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadVirtualPath.h"
#include "soap/Commands/SCGetBinaryInterchange.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{

hs::InterfacePtr<IVyTransDocData> QueryKelTransientData(const hs::UIDRef& document)
{
    // A null reference gives an empty interface pointer, so callers need to test only the pointer
    // and not the document as well.
    if (document.IsNull())
        return {};
    return hs::InterfacePtr<IVyTransDocData>(document, IVyTransDocData::kDefaultIID);
}

// The folder of the document's file; empty when the document has no file.
std::wstring KelDocumentFileFolder(const ZiDocument& document)
{
    std::wstring path;
    if (!document.GetFilePath(path))
        return {};
    // For a file C:\jobs\a.indd this gives C:\jobs, without a trailing separator.
    return std::filesystem::path(path).parent_path().wstring();
}

// Asks for the list of open documents on each call, so the answer is right even after an earlier
// close has changed that list.
bool IsKelDocumentOpen(const hs::UIDRef& document)
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    return std::any_of(open.begin(), open.end(),
                       [&](const ZiDocument& candidate) { return candidate.GetUIDRef() == document; });
}

// Sets the mark in the transient data, then closes unless a close was requested already.
void CloseKelDocumentWithMark(KelDocument& document, void (IVyTransDocData::*setMark)(bool))
{
    hs::InterfacePtr<IVyTransDocData> transient = QueryKelTransientData(document.GetUIDRef());
    // Without transient data there is nowhere to keep the mark, so the document is not closed
    // either.
    if (!transient)
        return;
    (transient.get()->*setMark)(true);
    // The mark is set before this test, so a request that arrives while a close is already pending
    // still records what is to happen to the file or folder; it just starts no second close.
    if (transient->IsCloseRequested())
        return;
    // Set before Close so that a further request made during the close finds the flag and returns
    // above.
    transient->SetCloseRequested(true);
    // Gives up the interface reference before the document that provides it is closed.
    transient = {};
    document.Close();
}

// A copy of the EI's entry, or a new one with every other value zero.
VyDocEiInfo KelEiEntryOf(const VyZiDocData& data, std::int32_t eiId)
{
    // The entry is copied because callers alter the result; the record sees the changes only when
    // they pass it to SetEiInfo.
    const VyDocEiInfo* entry = data.FindEiInfo(eiId);
    return entry != nullptr ? *entry : VyDocEiInfo(eiId);
}

} // namespace

// Acquires a reference of its own instead of copying data_, because every wrapper releases one in
// its destructor. A copied pointer would be released twice for one acquisition.
KelDocument::KelDocument(const KelDocument& other) : ZiDocument(other)
{
    if (IsValid())
        AcquireData();
}

KelDocument::KelDocument(const ZiDocument& document) : ZiDocument(document)
{
    AcquireData();
}

KelDocument::KelDocument(const hs::UIDRef& ref) : ZiDocument(ref)
{
    AcquireData();
}

KelDocument& KelDocument::operator=(const KelDocument& other)
{
    // Self-assignment leaves here, so the wrapper does not drop and retake its own reference,
    // which could be the last one.
    if (this == &other)
        return *this;
    ZiDocument::operator=(other);
    // Works on data_ and not on the document reference, so it still releases the former document's
    // record although the base class already refers to the new one.
    ReleaseData();
    if (IsValid())
        AcquireData();
    return *this;
}

KelDocument::~KelDocument()
{
    ReleaseData();
}

// Overwrites data_ without releasing it. Callers must have called ReleaseData first or be
// constructing the object, otherwise a counted reference is lost.
void KelDocument::AcquireData()
{
    data_ = VyZiDocData::Acquire(GetUIDRef());
}

void KelDocument::ReleaseData()
{
    if (data_ == nullptr)
        return;
    VyZiDocData* data = data_;
    // Cleared before the release, so anything that comes back to this wrapper during Release finds
    // no record and cannot release it a second time.
    data_ = nullptr;
    data->Release();
}

bool KelDocument::Open(const std::wstring& path, bool withView)
{
    ReleaseData();
    const bool opened = ZiDocument::Open(path, withView);
    if (opened && IsValid())
        AcquireData();
    return opened;
}

bool KelDocument::UseActiveDocument()
{
    const bool found = ZiDocument::UseActiveDocument();
    // Runs whether or not a document was found. After a failure the getters therefore answer their
    // defaults, even though the base class may still refer to the earlier document.
    ReleaseData();
    if (found && IsValid())
        AcquireData();
    return found;
}

void KelDocument::Close()
{
    hs::InterfacePtr<IVyTransDocData> transient = QueryKelTransientData(GetUIDRef());
    if (transient)
        transient->SetCloseRequested(true);
    if (data_ != nullptr) {
        // Must come before the base class closes the document, since the record is stored in that
        // document's data.
        data_->Save();
        ReleaseData();
    }
    ZiDocument::Close();
}

void KelDocument::CloseDeletingFile()
{
    CloseKelDocumentWithMark(*this, &IVyTransDocData::SetDeleteFileOnClose);
}

void KelDocument::CloseRemovingFolder()
{
    CloseKelDocumentWithMark(*this, &IVyTransDocData::SetRemoveFolderOnClose);
}

void KelDocument::CloseSystemDocuments()
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    // The references are gathered before the first close, because closing changes the set of open
    // documents.
    std::vector<hs::UIDRef> toClose;
    for (const ZiDocument& document : open) {
        // The temporary wrapper gives back its record reference at the end of the condition, so
        // none is held by this loop when the closing starts.
        if (KelDocument(document.GetUIDRef()).GetDocumentId() != 0)
            toClose.push_back(document.GetUIDRef());
    }
    for (const hs::UIDRef& document : toClose) {
        // A close may take other documents with it; those are not closed twice.
        if (IsKelDocumentOpen(document))
            KelDocument(document).Close();
    }
}

// Document values.

std::int32_t KelDocument::GetDocumentId() const
{
    // A result of 0 covers both a missing record and a record without an id. CloseSystemDocuments
    // relies on this to leave such documents open.
    return data_ != nullptr ? data_->GetDocumentId() : 0;
}

bool KelDocument::SetDocumentId(std::int32_t id)
{
    if (data_ == nullptr)
        return false;
    data_->SetDocumentId(id);
    return true;
}

std::int32_t KelDocument::GetDocType() const
{
    return data_ != nullptr ? data_->GetDocumentType() : 0;
}

void KelDocument::SetDocType(std::int32_t type)
{
    if (data_ != nullptr)
        data_->SetDocumentType(type);
}

bool KelDocument::IsReadOnly() const
{
    return data_ != nullptr && data_->IsReadOnly();
}

void KelDocument::SetReadOnly(bool value)
{
    if (data_ != nullptr)
        data_->SetReadOnly(value);
}

std::int32_t KelDocument::GetLastBoxId() const
{
    return data_ != nullptr ? data_->GetLastBoxId() : 0;
}

// With a last box id of 41 this stores 42 and answers 42, and the next call answers 43. The
// counter sits in the shared record, so two wrappers of one document do not hand out the same
// number. Callers must treat 0 as no id given.
std::int32_t KelDocument::NextBoxId()
{
    if (data_ == nullptr)
        return 0;
    data_->SetLastBoxId(data_->GetLastBoxId() + 1);
    return data_->GetLastBoxId();
}

std::int32_t KelDocument::GetLastTextFlowId() const
{
    return data_ != nullptr ? data_->GetLastTextFlowId() : 0;
}

void KelDocument::SetLastTextFlowId(std::int32_t id)
{
    if (data_ != nullptr)
        data_->SetLastTextFlowId(id);
}

std::int32_t KelDocument::GetVersion() const
{
    return data_ != nullptr ? data_->GetVersionNumber() : 0;
}

void KelDocument::SetVersion(std::int32_t version)
{
    if (data_ != nullptr)
        data_->SetVersionNumber(version);
}

std::int32_t KelDocument::GetDocInfo19() const
{
    return data_ != nullptr ? data_->GetDocInfo19() : 0;
}

void KelDocument::SetDocInfo19(std::int32_t value)
{
    if (data_ != nullptr)
        data_->SetDocInfo19(value);
}

std::int32_t KelDocument::GetDocInfo20() const
{
    return data_ != nullptr ? data_->GetDocInfo20() : 0;
}

void KelDocument::SetDocInfo20(std::int32_t value)
{
    if (data_ != nullptr)
        data_->SetDocInfo20(value);
}

void KelDocument::SetStyleFileName(const std::wstring& name)
{
    if (data_ != nullptr)
        data_->SetStyleFileName(name);
}

std::int32_t KelDocument::GetSyncValue() const
{
    return data_ != nullptr ? data_->GetSyncValue() : 0;
}

void KelDocument::SetSyncValue(std::int32_t value)
{
    if (data_ != nullptr)
        data_->SetSyncValue(value);
}

std::int32_t KelDocument::GetBinaryEiLink() const
{
    return data_ != nullptr ? data_->GetBinaryEiLink() : 0;
}

void KelDocument::SetBinaryEiLink(std::int32_t value)
{
    if (data_ != nullptr)
        data_->SetBinaryEiLink(value);
}

std::int32_t KelDocument::GetLastId() const
{
    return GetLastBoxId();
}

// Transient values.

#define KEL_TRANSIENT_VALUE(Name)                                                                               \
    std::int32_t KelDocument::Get##Name() const                                                                 \
    {                                                                                                           \
        hs::InterfacePtr<IVyTransDocData> transient = QueryKelTransientData(GetUIDRef());                       \
        return transient ? transient->Get##Name() : 0;                                                          \
    }                                                                                                           \
    void KelDocument::Set##Name(std::int32_t value)                                                             \
    {                                                                                                           \
        if (hs::InterfacePtr<IVyTransDocData> transient = QueryKelTransientData(GetUIDRef()); transient)        \
            transient->Set##Name(value);                                                                        \
    }

// Each use defines a getter and a setter that query the interface for themselves, so no interface
// reference outlives the call.
KEL_TRANSIENT_VALUE(CeId)
KEL_TRANSIENT_VALUE(PrivilegeScopeId)
KEL_TRANSIENT_VALUE(InstPubId)
KEL_TRANSIENT_VALUE(PreviewResolution)
KEL_TRANSIENT_VALUE(PreviewScale)
KEL_TRANSIENT_VALUE(PreviewFixedWidth)

#undef KEL_TRANSIENT_VALUE

// Record keeping.

void KelDocument::SaveDocData()
{
    if (data_ != nullptr)
        data_->Save();
}

void KelDocument::ResetDocData()
{
    // The stored record is removed through the held one, so this has to happen before ReleaseData
    // clears data_.
    if (data_ != nullptr)
        data_->RemoveData();
    ReleaseData();
    if (IsValid())
        AcquireData();
}

void KelDocument::ResetAllSystemData()
{
    ResetDocData();
    // The ZiPage vector selects the GetPages overload of the base class, not the one that yields
    // KelPage objects.
    std::vector<ZiPage> pages;
    GetPages(pages);
    for (const ZiPage& page : pages)
        VyZiPageData(page).RemoveData();
}

bool KelDocument::SaveWithCheckoutMarksCleared()
{
    std::set<int> layout;
    std::set<int> content;
    // The ids are collected before anything is cleared, because afterwards the record no longer
    // tells which EIs were marked. With layout marks on 4 and 7 and a content mark on 7, EI 7 is
    // handled in both loops and gets both marks back.
    GetLayoutCheckedOutEis(layout);
    GetContentCheckedOutEis(content);
    for (int id : layout)
        SetEiLayoutCheckout(id, false, false);
    for (int id : content)
        SetEiContentCheckout(id, false, false);
    // Puts the cleared marks into the document's data before Save writes the file; without it the
    // file would still carry the old marks.
    SaveDocData();
    const bool saved = Save();
    // Runs also when the save failed, so the open document keeps its marks either way.
    for (int id : layout)
        SetEiLayoutCheckout(id, false, true);
    for (int id : content)
        SetEiContentCheckout(id, false, true);
    // Stores the restored marks in the open document's data only; the file written above keeps the
    // cleared ones until a later save.
    SaveDocData();
    return saved;
}

// Per-EI map.

void KelDocument::SetEiInfo(std::int32_t eiId, std::int32_t extraEiId, std::int32_t pageId, bool contentCheckedOut,
                            bool layoutCheckedOut)
{
    if (data_ == nullptr)
        return;
    // Done first so that an entry recorded under another EI id is moved to eiId before it is read
    // below. Its name and type then survive, as only the page id, the two marks and the extra id
    // are overwritten.
    SetEiExtraId(eiId, extraEiId);
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetPageId(pageId);
    entry.SetContentCheckedOut(contentCheckedOut);
    entry.SetLayoutCheckedOut(layoutCheckedOut);
    entry.SetExtraEiId(extraEiId);
    data_->SetEiInfo(entry);
}

// If entry 12 holds extra id 900, a call with 30 and 900 writes a copy of it under 30 and removes
// 12. Values that an entry 30 had before are not merged in.
void KelDocument::SetEiExtraId(std::int32_t eiId, std::int32_t extraEiId)
{
    if (data_ == nullptr)
        return;
    // New entries start with extra id 0, so searching for 0 could find and move an unrelated
    // entry.
    if (extraEiId != 0) {
        if (const VyDocEiInfo* holder = data_->FindEiInfoByExtraId(extraEiId); holder != nullptr) {
            // Already in place. Going on would write the entry and then remove it again, since the
            // old and new ids are the same.
            if (holder->GetId() == eiId)
                return;
            // Copied before the map changes, because the found pointer refers to an entry that the
            // calls below may replace or remove.
            VyDocEiInfo moved = *holder;
            const std::int32_t oldId = moved.GetId();
            moved.SetId(eiId);
            data_->SetEiInfo(moved);
            data_->RemoveEiInfo(oldId);
            return;
        }
    }
    const VyDocEiInfo* existing = data_->FindEiInfo(eiId);
    // Skips the write when nothing changes. An EI without an entry does not stop here and gets
    // one, even for extra id 0.
    if (existing != nullptr && existing->GetExtraEiId() == extraEiId)
        return;
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetExtraEiId(extraEiId);
    data_->SetEiInfo(entry);
}

// The text is kept as the entry's name. Like the other per-EI setters, this creates an entry for
// an unknown EI, after which HasEiInfo answers true for it.
void KelDocument::SetEiText(std::int32_t eiId, const std::wstring& text)
{
    if (data_ == nullptr)
        return;
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetName(text);
    data_->SetEiInfo(entry);
}

// The state goes into one flag that SetEiLayoutCheckout writes too, so the later call decides it.
// The content mark is separate and leaves the layout mark alone.
void KelDocument::SetEiContentCheckout(std::int32_t eiId, bool state, bool checkedOut)
{
    if (data_ == nullptr)
        return;
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetCheckedOut(state);
    entry.SetContentCheckedOut(checkedOut);
    data_->SetEiInfo(entry);
}

void KelDocument::SetEiLayoutCheckout(std::int32_t eiId, bool state, bool checkedOut)
{
    if (data_ == nullptr)
        return;
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetCheckedOut(state);
    entry.SetLayoutCheckedOut(checkedOut);
    data_->SetEiInfo(entry);
}

void KelDocument::SetEiType(std::int32_t eiId, std::int32_t type)
{
    if (data_ == nullptr)
        return;
    VyDocEiInfo entry = KelEiEntryOf(*data_, eiId);
    entry.SetEiType(type);
    data_->SetEiInfo(entry);
}

void KelDocument::RemoveEiInfo(std::int32_t eiId)
{
    if (data_ != nullptr)
        data_->RemoveEiInfo(eiId);
}

void KelDocument::ClearEiInfos()
{
    if (data_ != nullptr)
        data_->ClearEiInfosModified();
}

bool KelDocument::HasEiInfo(std::int32_t eiId) const
{
    return data_ != nullptr && data_->HasEi(eiId);
}

// Without a record the set stays as the caller passed it and is not emptied.
void KelDocument::GetEiIds(std::set<int>& ids) const
{
    if (data_ != nullptr)
        data_->GetEiIds(ids);
}

bool KelDocument::IsEiContentCheckedOut(std::int32_t eiId, bool& checkedOut) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    checkedOut = entry != nullptr && entry->IsContentCheckedOut();
    return entry != nullptr;
}

bool KelDocument::IsEiLayoutCheckedOut(std::int32_t eiId, bool& checkedOut) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    checkedOut = entry != nullptr && entry->IsLayoutCheckedOut();
    return entry != nullptr;
}

// Looks at the two marks only; the state flag passed to the check-out setters has no influence
// here.
bool KelDocument::IsEiCheckedOut(std::int32_t eiId) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    return entry != nullptr && (entry->IsLayoutCheckedOut() || entry->IsContentCheckedOut());
}

int KelDocument::CountCheckedOutEis() const
{
    return data_ != nullptr ? data_->CountCheckedOutEis() : 0;
}

void KelDocument::GetContentCheckedOutEis(std::set<int>& ids) const
{
    if (data_ != nullptr)
        data_->GetContentCheckedOutEis(ids);
}

void KelDocument::GetLayoutCheckedOutEis(std::set<int>& ids) const
{
    if (data_ != nullptr)
        data_->GetLayoutCheckedOutEis(ids);
}

void KelDocument::GetEisOnPages(const std::set<int>& pageIds, std::set<int>& eiIds, bool onlyCheckedOut) const
{
    if (data_ != nullptr)
        data_->GetEisOnPages(pageIds, eiIds, onlyCheckedOut);
}

std::int32_t KelDocument::GetEiType(std::int32_t eiId) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    return entry != nullptr ? entry->GetEiType() : 0;
}

bool KelDocument::IsEiInLayout(std::int32_t eiId) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    return entry != nullptr && entry->IsInLayout();
}

std::int32_t KelDocument::GetEiPageId(std::int32_t eiId) const
{
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    return entry != nullptr ? entry->GetPageId() : 0;
}

std::int32_t KelDocument::GetEiValue(std::int32_t eiId) const
{
    return GetEiPageId(eiId);
}

// With extra id 900 recorded for EI 30, this turns 30 into 900 and GetEiIdFromExtraId turns 900
// back into 30. An id without an entry, such as 55, comes back unchanged. An entry whose extra id
// is 0 answers 0, which cannot be turned back.
std::int32_t KelDocument::GetExtraEiId(std::int32_t eiId) const
{
    if (eiId == 0)
        return 0;
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfo(eiId) : nullptr;
    return entry != nullptr ? entry->GetExtraEiId() : eiId;
}

std::int32_t KelDocument::GetEiIdFromExtraId(std::int32_t extraEiId) const
{
    if (extraEiId == 0)
        return 0;
    const VyDocEiInfo* entry = data_ != nullptr ? data_->FindEiInfoByExtraId(extraEiId) : nullptr;
    return entry != nullptr ? entry->GetId() : extraEiId;
}

// Downloads.

bool KelDocument::DownloadVirtualPathFile(std::int32_t virtualPathId, const std::wstring& fileName, std::wstring& path,
                                          bool reportErrors)
{
    std::wstring filePath;
    if (!GetFilePath(filePath))
        ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, Translate(L"Invalid doc path")));
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    SoapUserContext context;
    // The command reports only a file name, so the same folder is joined to that name below to
    // find the file.
    context.SetAttachmentFolder(folder.wstring());

    ZelServerCall call;
    SCDownloadVirtualPath command;
    command.SetIntParam0(virtualPathId);
    command.SetStringParam1(fileName);
    if (!call.Execute(command, &context, reportErrors))
        return false;
    const std::wstring name = command.GetDownloadedFileName();
    if (name.empty())
        return false;
    const std::filesystem::path downloaded = folder / name;
    // A missing file is a plain status here and not an exception, so it ends as false.
    if (!std::filesystem::is_regular_file(std::filesystem::status(downloaded)))
        return false;
    // The only place where path is written, so the caller's value is untouched whenever the answer
    // is false.
    path = downloaded.wstring();
    return true;
}

std::wstring KelDocument::DownloadBinaryInterchange(std::int32_t binaryId)
{
    const std::wstring folder = KelDocumentFileFolder(*this);
    SoapUserContext context;
    context.SetAttachmentFolder(folder);

    ZelServerCall call;
    SCGetBinaryInterchange command;
    command.SetIntParam0(binaryId);
    // Errors are always reported here, as the caller has no parameter to choose otherwise.
    if (!call.Execute(command, &context, true))
        return {};
    const std::wstring name = command.GetDownloadedFileName();
    // Joining an empty name would give the folder itself, which a caller could take for a
    // downloaded file.
    if (name.empty())
        return {};
    return (std::filesystem::path(folder) / name).wstring();
}
