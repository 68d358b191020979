// The document store's check-out, check-in and version commands (48, 49 of kind 1, 50, 109).

#include "testing/docstore/SimDocStore.h"

#include "testing/docstore/detail/SimRequestSlots.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr int kCheckOutPageDocumentKind = 1;
constexpr int kCheckOutNoPage = 4;         // "Page does not exist."
constexpr int kCheckOutNoDocument = 9;     // "Document does not exist."
constexpr int kCheckOutNoFile = 2;         // "File does not exist."
constexpr int kCheckOutBadVersion = 46;    // "Invalid version."
constexpr int kCheckOutPageLocked = 3;     // "Could not lock page"
constexpr int kCheckOutEiLocked = 39;      // "Could not lock information entity."
constexpr int kCheckOutDocumentLocked = 5; // "Could not lock this document"
// Values in these arrays are told apart by position alone, so each length must stay above the
// highest index written below: 28 of 29 for a document, 19 of 20 for a page, 20 of 22 for an item.
constexpr std::size_t kCheckOutDocFields = 29;
constexpr std::size_t kCheckOutPageFields = 20;
constexpr std::size_t kCheckOutEiFields = 22;

using sim_request_slots::IntList;
using sim_request_slots::Slot;

// A missing slot and a value of another kind both read as false, so a request without the
// read-only flag is an editing check-out.
bool CheckOutBool(const SimRequest& request, std::size_t slot)
{
    const SimValue* value = Slot(request, slot);
    return value != nullptr && value->kind == SimValue::Kind::Bool && value->number != 0;
}

std::vector<SimValue> CheckOutList(const SimRequest& request, std::size_t slot)
{
    const SimValue* value = Slot(request, slot);
    return value != nullptr && value->kind == SimValue::Kind::Array ? value->items : std::vector<SimValue>();
}

std::string CheckOutNarrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    return narrow;
}

std::wstring CheckOutStem(const std::wstring& fileName)
{
    const std::wstring::size_type dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

// The second argument joins the narrowed name and the byte count: three bytes named "Año.indd"
// give "A_o.indd:3", while the last argument keeps the name as it was.
SimValue CheckOutFile(const std::wstring& name, const std::string& bytes)
{
    return SimValue::File("bin", CheckOutNarrow(name) + ":" + std::to_string(bytes.size()), bytes, name);
}

// The document record a check-out answers: what the client needs to download, open and record it.
SimValue CheckOutRecord(const SimStoredDocument& document, bool readOnly)
{
    std::vector<SimValue> pages;
    for (const SimStoredDocument::Page& page : document.pages) {
        std::vector<SimValue> row(kCheckOutPageFields, SimValue::Empty());
        row[0] = SimValue::Int(page.pageId);
        row[7] = SimValue::Int(page.number);
        row[8] = SimValue::Int(page.order);
        row[19] = SimValue::Int(page.eiId);
        pages.push_back(SimValue::Array(std::move(row)));
    }
    std::vector<SimValue> eis;
    for (const SimStoredDocument::Ei& ei : document.eis) {
        // Both item flags are true just when the stored item is marked checked out and the
        // check-out is for editing; a read-only answer has false in both for every item.
        const bool mine = ei.checkedOut && !readOnly;
        std::vector<SimValue> row(kCheckOutEiFields, SimValue::Empty());
        row[0] = SimValue::Int(ei.eiId);
        row[1] = SimValue::Int(1);
        row[2] = SimValue::Bool(mine);
        row[3] = SimValue::Bool(mine);
        row[4] = SimValue::Int(ei.pageId);
        row[5] = SimValue::Int(document.documentId);
        row[11] = SimValue::Int(ei.type);
        row[20] = SimValue::Int(ei.extraId);
        eis.push_back(SimValue::Array(std::move(row)));
    }
    std::vector<SimValue> record(kCheckOutDocFields, SimValue::Empty());
    record[0] = SimValue::Int(document.documentId);
    record[1] = SimValue::Int(document.version);
    record[2] = SimValue::String(document.fileName);
    record[3] = SimValue::Int(document.type);
    record[4] = SimValue::String(CheckOutStem(document.fileName));
    record[7] = SimValue::Array(std::move(pages));
    record[8] = SimValue::Array(std::move(eis));
    // The local version from before this check-out, as CheckOut updates it after building the
    // record: with version 3 and local version 2, slot 1 is 3 and this one is 2. A read-only
    // answer has 0.
    record[9] = SimValue::Int(readOnly ? 0 : document.localVersion);
    record[10] = SimValue::String(CheckOutStem(document.fileName));
    record[12] = SimValue::Int(0);
    record[13] = SimValue::Int(0);
    record[14] = SimValue::Int(0);
    record[21] = SimValue::Bool(false);
    record[23] = SimValue::Int(0);
    record[25] = SimValue::Bool(false);
    record[26] = SimValue::Int(72);
    record[27] = SimValue::Int(1000);
    record[28] = SimValue::Int(0);
    return SimValue::Array(std::move(record));
}

}  // namespace

// Works in two passes: the first gathers the matching documents and tests their locks, the second
// builds the records and locks. Locking in the first pass would leave some documents locked when a
// later one is refused. A read-only request skips both the test and the locking.
SimAnswer SimDocStore::CheckOut(const SimRequest& request)
{
    const bool readOnly = CheckOutBool(request, 0);
    const std::set<int> pageIds = IntList(request, 3);
    const std::set<int> eiIds = IntList(request, 4);
    std::vector<SimStoredDocument*> found;
    for (auto& [id, document] : documents_) {
        const auto page = std::find_if(document.pages.begin(), document.pages.end(),
                                       [&](const SimStoredDocument::Page& page) { return pageIds.count(page.pageId) != 0; });
        const auto ei = std::find_if(document.eis.begin(), document.eis.end(),
                                     [&](const SimStoredDocument::Ei& ei) { return eiIds.count(ei.eiId) != 0; });
        // One matching page or item is enough. Past this test at least one iterator is valid,
        // which the refusal below relies on: it names the page if there is one and otherwise reads
        // the item.
        if (page == document.pages.end() && ei == document.eis.end())
            continue;
        // An editing check-out of what another holds is refused as a whole.
        if (!readOnly && !MayLock(document, request))
            return page != document.pages.end()
                       ? LockRefused(kCheckOutPageLocked, L"Page " + std::to_wstring(page->pageId), document, request)
                       : LockRefused(kCheckOutEiLocked, L"Editorial item " + std::to_wstring(ei->eiId), document, request);
        found.push_back(&document);
    }
    std::vector<SimValue> rows;
    for (SimStoredDocument* document : found) {
        rows.push_back(CheckOutRecord(*document, readOnly));
        if (!readOnly) {
            Lock(*document, request, "checkout");
            document->localVersion = document->version;
        }
    }
    // Empty id lists end here too. Ids that match nothing go unmentioned as long as another one
    // matches.
    if (rows.empty())
        return SimAnswer::Error(kCheckOutNoPage, L"No stored document holds the pages or items asked for");
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// An empty optional means this method has no answer to give, for another kind as much as for an
// unknown name.
std::optional<SimAnswer> SimDocStore::DownloadPageDocument(const SimRequest& request) const
{
    if (request.IntParam(1) != kCheckOutPageDocumentKind)
        return std::nullopt;
    const std::wstring name = request.StringParam(0);
    // Sends the newest bytes, at the back of the list. A document whose newest entry is empty is
    // passed over, and the search goes on to others of the same name.
    for (const auto& [id, document] : documents_)
        if (!name.empty() && document.fileName == name && !document.files.empty() && !document.files.back().empty())
            return SimAnswer::Data({CheckOutFile(name, document.files.back())});
    return std::nullopt;
}

// Refuses in the order unknown document, lock held by another, no usable upload. The stored
// document is changed only after all three tests, so a refused check-in adds no version.
SimAnswer SimDocStore::CheckIn(const SimRequest& request)
{
    const SimValue* record = Slot(request, 1);
    const int id = record != nullptr && record->kind == SimValue::Kind::Array && !record->items.empty() &&
                           record->items[0].kind == SimValue::Kind::Int
                       ? static_cast<int>(record->items[0].number)
                       : 0;
    const auto found = documents_.find(id);
    if (found == documents_.end())
        return SimAnswer::Error(kCheckOutNoDocument, L"Document " + std::to_wstring(id) + L" is not stored");
    if (!MayLock(found->second, request))
        return LockRefused(kCheckOutDocumentLocked, L"Document " + std::to_wstring(id), found->second, request);
    // Uploads are kept by session, and just the first one is tested, as it becomes the new
    // document file. A refusal here leaves the session's uploads in place.
    std::vector<SimAttachment>& uploaded = checkInUploads_[request.idSesion];
    if (uploaded.empty() || uploaded.front().type != "PaginaInDesign" || !uploaded.front().complete ||
        uploaded.front().bytes.empty())
        return SimAnswer::Error(kCheckOutNoFile, L"No document file was uploaded for the check-in");

    SimStoredDocument& document = found->second;
    // Append first, then count: versions are numbered from 1 by position, so with two files stored
    // the new one becomes version 3, and DownloadVersion finds it at index 2.
    document.files.push_back(uploaded.front().bytes);
    document.version = static_cast<int>(document.files.size());
    // Synced pages take effect with the check-in and are then dropped, so the next check-in does
    // not apply them again. Without any, the page list stays as it was.
    if (const auto synced = syncedPages_.find(id); synced != syncedPages_.end()) {
        document.pages = std::move(synced->second);
        syncedPages_.erase(synced);
    }
    SimStoredDocument::Put put;
    put.version = document.version;
    put.userId = request.idUsuario;
    put.sessionId = request.idSesion;
    put.keep = CheckOutBool(request, 0);
    put.eiRecords = CheckOutList(request, 10);
    put.previews = CheckOutList(request, 12);
    put.syncPages = CheckOutList(request, 13);
    put.contentFiles = CheckOutList(request, 16);
    // The reference points into checkInUploads_, so it must not be used after the erase; the
    // file's bytes were copied into the document before this move. The request's own attachments
    // follow the uploaded ones.
    put.attachments = std::move(uploaded);
    checkInUploads_.erase(request.idSesion);
    put.attachments.insert(put.attachments.end(), request.attachments.begin(), request.attachments.end());
    if (put.keep)
        Lock(document, request, "check-in");
    else
        Unlock(document, "check-in");
    document.localVersion = document.version;
    document.puts.push_back(std::move(put));

    std::vector<SimValue> answer(kCheckOutDocFields, SimValue::Empty());
    answer[0] = SimValue::Int(id);
    answer[1] = SimValue::Int(document.version);
    answer[2] = SimValue::String(document.fileName);
    answer[3] = SimValue::Int(document.type);
    return SimAnswer::Data({SimValue::Array(std::move(answer))});
}

SimAnswer SimDocStore::DownloadVersion(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const int version = request.IntParam(1);
    const auto found = documents_.find(id);
    if (found == documents_.end())
        return SimAnswer::Error(kCheckOutNoDocument, L"Document " + std::to_wstring(id) + L" is not stored");
    const SimStoredDocument& document = found->second;
    // The lower bound is tested before the cast, since a negative number would turn into a huge
    // one, and both bounds before the index. An empty entry counts as a missing version.
    if (version < 1 || static_cast<std::size_t>(version) > document.files.size() ||
        document.files[static_cast<std::size_t>(version) - 1].empty())
        return SimAnswer::Error(kCheckOutBadVersion, L"Document " + std::to_wstring(id) + L" has no version " +
                                                         std::to_wstring(version));
    // Version 2 of "Portada.indd" gives the stem "Portada_v2" and the file name "Portada_v2.indd";
    // without a dot in the stored name the two are equal.
    const std::wstring stem = CheckOutStem(document.fileName) + L"_v" + std::to_wstring(version);
    const std::wstring::size_type dot = document.fileName.rfind(L'.');
    const std::wstring name = stem + (dot == std::wstring::npos ? std::wstring() : document.fileName.substr(dot));
    return SimAnswer::Data(
        {CheckOutFile(name, document.files[static_cast<std::size_t>(version) - 1]), SimValue::Empty(), SimValue::String(stem)});
}
