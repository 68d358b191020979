/*
 * Plays the document side of a server from memory: it holds documents with their file versions,
 * EIs, presets, previews and uploads, and answers requests by command type. Attach installs Answer
 * as the server's handler; Answer takes mutex_ once and calls the private handler for the command,
 * which works with the lock already held and so must not call a public method that locks. Tests
 * fill and read the same state through the public methods. A document is added or registered,
 * locked by a fetch or sync, given a new version by a put, and released by that put or an unlock.
 * Version n of a document lies at files[n - 1].
 */
#include "testing/docstore/SimDocStore.h"

#include "testing/docstore/detail/SimRequestSlots.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <archive.h>
#include <archive_entry.h>

#include "common/ZelCompression.h"
#include "common/VyTextUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "testing/SimulatedServer.h"

namespace {

// Command types that Answer switches on, except kStoreEditorialItemType and kStoreDocumentType
// further down, which are the object types DeleteObjects compares with its first parameter.
constexpr int kStoreGetDocuments = 172;
constexpr int kStoreUndoGetDocuments = 253;
constexpr int kStoreSyncDocPages = 53;
constexpr int kStorePutDocument = 180;
constexpr int kStoreUnlockDocument = 74;
constexpr int kStoreRegisterDocPages = 52;
constexpr int kStoreDownloadVirtualPath = 187;
constexpr int kStorePreferences = 55;
constexpr int kStoreRegisterDocBoxes = 294;
constexpr int kStoreDeleteObjects = 57;
constexpr int kStoreEditorialItemType = 6;
constexpr int kStoreDocumentType = 7;
constexpr int kStoreSchemaAndContent = 112;
constexpr int kStoreUploadFile = 277;
constexpr int kStoreCreateRelatedEditor = 283;
constexpr int kStoreUploadEditorDocument = 284;
// The ids the store gives related editor documents, and the second value of each creation.
constexpr int kStoreFirstEditorDocumentId = 7001;
constexpr int kStoreEditorSecondValue = 5;
constexpr int kStoreDownloadDoc = 49;
constexpr int kStoreCheckOut = 48;
constexpr int kStoreCheckIn = 50;
constexpr int kStoreDownloadVersion = 109;
constexpr int kStoreUndoCheckOut = 68;
constexpr int kStoreDocumentInfo = 286;
// A document another user or session holds (ERR_BLOQUEARDOC).
constexpr int kStoreDocumentLocked = 5;
constexpr int kStoreGetPresets = 113;
constexpr int kStoreSetPresets = 114;
constexpr int kStorePagePrintPreset = 240;
constexpr int kStoreUploadDocumentPreview = 239;
// SetPresets starts here when it looks for a free id, so presets made by a request stay clear of
// lower ids given by a test.
constexpr int kStoreFirstNewPreset = 501;
constexpr int kStoreEditorFileKind = 10;
// This and the next are positions in the preference list and not values. SetOverflowTolerance and
// SetPdfOptimizerSetting write there.
constexpr std::size_t kStoreOverflowTolerance = 25;
constexpr std::size_t kStorePdfOptimizerSetting = 13;
constexpr std::size_t kStorePageRowFields = 20;
constexpr int kStoreNotFound = 1;
// An editorial item the store does not hold (ERR_NOEI).
constexpr int kStoreEiNotFound = 38;
// Fields of the records the store reads and writes.
constexpr std::size_t kStoreSyncRowFields = 21;
// Records are made at their full length and filled by position. Fields not written stay Empty, and
// the length must stay above the highest index used.
constexpr std::size_t kStoreDocRecordFields = 29;
constexpr std::size_t kStoreEiRowFields = 21;

using sim_request_slots::IntList;
using sim_request_slots::Slot;

// A missing field, a field of another kind and a real 0 all come back as 0. The callers count on
// that: a page sent with id 0 or with no id is a new page and gets one.
int StoreIntField(const SimValue& record, std::size_t field)
{
    if (record.kind != SimValue::Kind::Array || field >= record.items.size() ||
        record.items[field].kind != SimValue::Kind::Int)
        return 0;
    return static_cast<int>(record.items[field].number);
}

// Accepts a null record so that callers can pass absent parameters straight in. Anything that is
// not a list gives an empty one, and loops over the result then do nothing.
std::vector<SimValue> StoreListField(const SimValue* record, std::size_t field)
{
    if (record == nullptr || record->kind != SimValue::Kind::Array || field >= record->items.size() ||
        record->items[field].kind != SimValue::Kind::Array)
        return {};
    return record->items[field].items;
}

// Gives the plain ASCII form of a name for the file option, with one underscore per wide character
// outside ASCII: Año.indd becomes A_o.indd. The full name travels beside it in the file value.
std::string StoreNarrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    return narrow;
}

// The EI row of a fetch or registration: the EI checked out on its page (layout, and content unless
// the store says otherwise).
SimValue StoreEiRow(const SimStoredDocument::Ei& ei, int documentId)
{
    // Fields 2 and 3 carry the same checkedOut value, so this row cannot report one part held and
    // the other free.
    std::vector<SimValue> fields(kStoreEiRowFields, SimValue::Empty());
    fields[0] = SimValue::Int(ei.eiId);
    fields[1] = SimValue::Bool(true);
    fields[2] = SimValue::Bool(ei.checkedOut);
    fields[3] = SimValue::Bool(ei.checkedOut);
    fields[4] = SimValue::Int(ei.pageId);
    fields[5] = SimValue::Int(documentId);
    fields[11] = SimValue::Int(ei.type);
    fields[20] = SimValue::Int(ei.extraId);
    return SimValue::Array(std::move(fields));
}

// The entries of a tar archive in memory, in order: (name, bytes). False when it does not read.
bool StoreArchiveEntries(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& entries)
{
    struct archive* reader = archive_read_new();
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    // The archive is read in place, so the bytes must outlive the reader. With the filters enabled
    // above, a compressed tar such as a .tgz opens the same way as a plain one.
    bool sound = archive_read_open_memory(reader, bytes.data(), bytes.size()) == ARCHIVE_OK;
    struct archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while (sound && (status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname(entry);
        std::string data;
        char block[8192];
        la_ssize_t read = 0;
        while ((read = archive_read_data(reader, block, sizeof block)) > 0)
            data.append(block, static_cast<std::size_t>(read));
        // The inner loop ends with 0 at the end of an entry and with a negative number on a read
        // error. An entry without a readable name also counts as a failure.
        sound = read == 0 && name != nullptr;
        if (sound)
            entries.emplace_back(name, std::move(data));
    }
    // Anything but a clean end of archive is a failure, a warning status included. Entries read
    // before the failure are still in the list, so a caller must look at the result first.
    sound = sound && status == ARCHIVE_EOF;
    archive_read_free(reader);
    return sound;
}

// Quotes are left as they are because the text goes into character data and not into attributes.
// Each character is handled once, so an ampersand is not escaped twice: a<b & c becomes a&lt;b
// &amp; c.
std::string StoreEscapedText(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped.push_back(c);
        }
    }
    return escaped;
}

// Replaces the character data of the element with the node id in a content XML (its markup, such as
// processing instructions, stays; the new text takes the place of the first character data); false
// when there is no such element.
bool StoreReplaceNodeText(std::string& xml, int nodeId, const std::string& text)
{
    for (const char quote : {'"', '\''}) {
        // The quotes are part of the search, so node 1 does not match nodeid="12". Both quote
        // styles are tried, double first.
        const std::string attribute = std::string("nodeid=") + quote + std::to_string(nodeId) + quote;
        const std::size_t at = xml.find(attribute);
        // A miss is carried along as npos through both lines, so a single test below covers a
        // missing attribute and a broken tag.
        const std::size_t open = at == std::string::npos ? at : xml.rfind('<', at);
        const std::size_t start = at == std::string::npos ? at : xml.find('>', at);
        if (open == std::string::npos || start == std::string::npos)
            continue;
        // The name runs from after the bracket to the first blank, slash or closing bracket:
        // <titulo nodeid="12"> gives titulo. It is needed to find or write the end tag.
        const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", open + 1);
        const std::string name = xml.substr(open + 1, nameEnd - open - 1);
        // Replacing the two characters of the "/>" opens the element up: <p nodeid="5"/> with the
        // text Hola becomes <p nodeid="5">Hola</p>.
        if (xml[start - 1] == '/') {
            // An empty element gets the text and its end tag.
            xml.replace(start - 1, 2, ">" + StoreEscapedText(text) + "</" + name + ">");
            return true;
        }
        // This takes the first end tag of that name after the start tag, which relies on the
        // element holding no child with its own name.
        const std::size_t end = xml.find("</" + name + ">", start);
        if (end == std::string::npos)
            return false;
        std::string content;
        bool placed = false;
        // Markup is copied, the first run of character data is swapped for the new text and later
        // runs are dropped. With the text Hola, <?x?>uno<b>dos</b> becomes <?x?>Hola<b></b>.
        for (std::size_t i = start + 1; i < end;) {
            if (xml[i] == '<') {
                const std::size_t close = xml.find('>', i);
                // Markup that does not close before the end tag is cut at the end tag, so the copy
                // cannot run out of the element and the loop still moves forward.
                const std::size_t next = close == std::string::npos || close > end ? end : close + 1;
                content += xml.substr(i, next - i);
                i = next;
                continue;
            }
            const std::size_t next = std::min(xml.find('<', i), end);
            if (!placed)
                content += StoreEscapedText(text);
            placed = true;
            i = next;
        }
        // An element that held nothing but markup, or nothing at all, gets the text after that
        // markup.
        if (!placed)
            content += StoreEscapedText(text);
        xml.replace(start + 1, end - start - 1, content);
        return true;
    }
    return false;
}

}  // namespace

SimDocStore::SimDocStore(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}

// Stamps the header's ids into the open document, writes it to a scratch file, reads the bytes
// back and files them under the header. The builder's document is closed in the process whether or
// not the write works, and SimDocFixture relies on that.
bool SimDocStore::AddDocument(hs::DocBuilder& builder, SimStoredDocument header)
{
    std::error_code error;
    std::filesystem::create_directories(scratch_, error);
    const std::filesystem::path path = scratch_ / ("stored-" + std::to_string(header.documentId) + ".hsd");
    std::vector<SimStoredDocument::Page> pages;
    {
        KelDocument document(builder.GetDocument());
        document.SetDocumentId(header.documentId);
        document.SetDocType(header.type);
        document.SetVersion(header.version);
        std::vector<KelPage> hostPages;
        document.GetPages(hostPages);
        for (std::size_t i = 0; i < hostPages.size(); ++i) {
            // Header pages are matched by position. A document page beyond the header's list gets
            // a default row, while number, side and order always come from the document itself and
            // override what the header said.
            SimStoredDocument::Page page;
            if (i < header.pages.size())
                page = header.pages[i];
            // The id is written into the document as well as the row, so a reader of the file and
            // a request to the store meet the same page id.
            hostPages[i].SetPageId(page.pageId);
            page.number = hostPages[i].GetPageNumber();
            page.side = hostPages[i].GetPageSide();
            page.order = static_cast<int>(i);
            pages.push_back(page);
        }
        // The records must be saved into the document before WriteFile, or the file would lack the
        // ids just set.
        document.SaveDocData();
        const bool written = builder.WriteFile(hs::IDFile(path));
        // Closed before the result is tested, so a failed write does not leave the document open
        // in the host.
        document.Close();
        if (!written)
            return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the removal below, since Windows does not delete a file that is open this way.
    in.close();
    std::filesystem::remove(path, error);
    if (bytes.empty())
        return false;
    header.pages = std::move(pages);
    // Pads the earlier versions with empty files so that the index matches the version: version 3
    // gives two empty strings and the bytes at index 2. A version of 0 or less is padded as 1.
    header.files.assign(static_cast<std::size_t>(std::max(header.version, 1)) - 1, std::string());
    header.files.push_back(std::move(bytes));
    // The other overload takes the mutex. The host and file work above runs without it, so
    // requests are not held up meanwhile.
    AddDocument(std::move(header));
    return true;
}

void SimDocStore::AddDocument(SimStoredDocument document)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The id is read before the document is moved from. A document already stored under this id is
    // replaced whole, with its versions and its lock state.
    const int id = document.documentId;
    documents_[id] = std::move(document);
}

void SimDocStore::AddVirtualPathFile(int id, std::wstring name, std::string bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    virtualPaths_[id] = {std::move(name), std::move(bytes)};
}

void SimDocStore::Attach(SimulatedServer& server)
{
    // The handler keeps a pointer to this store, so the store must outlive the server's use of it.
    server.SetStore([this](const SimRequest& request) { return Answer(request); });
    WatchSessions(server);
}

std::optional<SimAnswer> SimDocStore::Answer(const SimRequest& request)
{
    // Held for the whole request, so a handler's checks and changes form one step for other
    // threads. An empty result means the store has no answer for that command.
    std::lock_guard<std::mutex> lock(mutex_);
    switch (request.commandType) {
    case kStoreGetDocuments:
        return GetDocuments(request);
    case kStoreUndoGetDocuments:
        return UndoGetDocuments(request);
    case kStoreSyncDocPages:
        return SyncDocPages(request);
    case kStorePutDocument:
        return PutDocument(request);
    case kStoreUnlockDocument:
        return UnlockDocument(request);
    case kStoreRegisterDocPages:
        return RegisterDocPages(request);
    case kStoreDownloadVirtualPath:
        return DownloadVirtualPath(request);
    case kStorePreferences:
        return Preferences();
    case kStoreRegisterDocBoxes:
        return RegisterDocBoxes(request);
    case kStoreDeleteObjects:
        return DeleteObjects(request);
    case kStoreSchemaAndContent:
        return SchemaAndContent(request);
    case kStoreCreateRelatedEditor:
        return CreateRelatedEditor(request);
    case kStoreUploadEditorDocument:
        return UploadEditorDocument(request);
    case kStoreUploadFile: {
        // The upload is filed twice: uploads_ keeps everything for Uploads(), while the second
        // list gathers the files of one session.
        uploads_.insert(uploads_.end(), request.attachments.begin(), request.attachments.end());
        std::vector<SimAttachment>& waiting = checkInUploads_[request.idSesion];
        for (const SimAttachment& attachment : request.attachments) {
            // A page document starts a new set for the session, so what waited before is dropped.
            // Other attachment types join the set, which makes the order matter: a file sent ahead
            // of the page document is lost from it.
            if (attachment.type == "PaginaInDesign")
                waiting.clear();
            waiting.push_back(attachment);
        }
        return SimAnswer::Data({});
    }
    case kStoreDownloadDoc:
        // One command serves two kinds of file. The page document is tried first, and only when
        // that has no answer does the request go on to the editor documents.
        if (std::optional<SimAnswer> page = DownloadPageDocument(request))
            return page;
        return DownloadDocumentFile(request);
    case kStoreCheckOut:
        return CheckOut(request);
    case kStoreCheckIn:
        return CheckIn(request);
    case kStoreDownloadVersion:
        return DownloadVersion(request);
    case kStoreUndoCheckOut:
        return UndoCheckOut(request);
    case kStoreDocumentInfo:
        return DocumentInfo(request);
    case kStoreGetPresets:
        return GetPresets(request);
    case kStoreSetPresets:
        return SetPresets(request);
    case kStorePagePrintPreset:
        return PagePrintPreset(request);
    case kStoreUploadDocumentPreview:
        return UploadDocumentPreview(request);
    default:
        return std::nullopt;
    }
}

void SimDocStore::SetPreference(std::size_t element, SimValue value)
{
    // The position is not checked here. Preferences drops one that lies beyond the default list.
    std::lock_guard<std::mutex> lock(mutex_);
    preferences_[element] = std::move(value);
}

void SimDocStore::SetEiContent(int eiId, std::string content, std::string schema)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The order of the pair is content, then schema. SchemaAndContent unpacks it the same way but
    // sends the schema first.
    eiContents_[eiId] = {std::move(content), std::move(schema)};
}

std::vector<SimAttachment> SimDocStore::Uploads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

void SimDocStore::AddPreset(int presetId, std::wstring name, int version, std::wstring description)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The text must be built before the name is moved into the preset below. The doubled backslash
    // writes a backslash and an n instead of a line break, so the version stays on the Description
    // line.
    std::string file = "Name=" + Utf16ToUtf8Lossy(name) + "\nDescription=" + Utf16ToUtf8Lossy(description) +
                       "\\nversion:" + std::to_string(version) + "\nCompatibility=1.4\n";
    presets_[presetId] = Preset{std::move(name), version, std::move(file)};
}

void SimDocStore::SetPagePresets(int pageId, int mainPresetId, std::vector<int> extraPresetIds, std::wstring text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The preset ids need not exist yet. They are looked up when a page is answered, and an
    // unknown one then shows an empty name and version 0.
    pagePresets_[pageId] = PagePresets{mainPresetId, std::move(extraPresetIds), std::move(text)};
}

std::optional<std::string> SimDocStore::DocumentPreview(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Searched from the newest upload back, so a name sent twice gives the later file.
    for (auto upload = documentPreviews_.rbegin(); upload != documentPreviews_.rend(); ++upload)
        if (upload->first == name)
            return upload->second;
    return std::nullopt;
}

void SimDocStore::SetPdfOptimizerSetting(int setting)
{
    // SetPreference takes the mutex itself, so it must not be held here.
    SetPreference(kStorePdfOptimizerSetting, SimValue::Int(setting));
}

void SimDocStore::SetOverflowTolerance(int characters)
{
    SetPreference(kStoreOverflowTolerance, SimValue::Int(characters));
}

bool SimDocStore::SetEditorDocument(int documentId, int editorDocumentId, std::string editorFile)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = documents_.find(documentId);
    if (found == documents_.end())
        return false;
    // Any non-zero id will do, but it should differ between documents, because downloads and
    // uploads of editor files find their document by this id alone.
    found->second.editorDocumentId = editorDocumentId;
    found->second.editorFile = std::move(editorFile);
    return true;
}

// Changes one node's text in the stored editor archive: it unpacks the entries in memory, edits
// one, packs them again through a scratch file and reads that back. The stored file is replaced
// only at the very end, so a failure on the way leaves it as it was.
bool SimDocStore::EditEditorDocument(int documentId, int extraEiId, int nodeId, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = documents_.find(documentId);
    if (found == documents_.end() || found->second.editorFile.empty())
        return false;
    std::vector<std::pair<std::string, std::string>> entries;
    if (!StoreArchiveEntries(found->second.editorFile, entries))
        return false;
    // The entry is named by the EI's extra id and not by its own id: extra id 7 is looked up as
    // EI-7.xml.
    const std::string entryName = "EI-" + std::to_string(extraEiId) + ".xml";
    const auto edited = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& entry) { return entry.first == entryName; });
    if (edited == entries.end() || !StoreReplaceNodeText(edited->second, nodeId, text))
        return false;

    std::error_code error;
    std::filesystem::create_directories(scratch_, error);
    const std::filesystem::path path = scratch_ / ("edited-" + std::to_string(documentId) + ".tgz");
    {
        ZelCompression archive(path.wstring());
        // Opening can fail by its result or by a filesystem exception. Both end as false, so
        // callers need no handler of their own for it.
        try {
            if (!archive.OpenForWrite())
                return false;
        } catch (const std::filesystem::filesystem_error&) {
            return false;
        }
        // The entries go back in the order they were read, the untouched ones with the same bytes.
        // Names are widened character by character, which holds for ASCII names.
        for (const auto& [name, bytes] : entries)
            archive.AddEntry(std::wstring(name.begin(), name.end()), bytes.data(), bytes.size());
        // The archive has to be finished and closed before its file is read below.
        archive.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(path, error);
    // An empty result is treated as a failure, since an empty editor file elsewhere means that the
    // document has none.
    if (bytes.empty())
        return false;
    found->second.editorFile = std::move(bytes);
    return true;
}

void SimDocStore::SetCloseOffChecks(bool checks)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Sent in field 19 of each page row that SyncDocPages answers.
    closeOffChecks_ = checks;
}

std::optional<SimStoredDocument> SimDocStore::Document(int documentId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = documents_.find(documentId);
    if (found == documents_.end())
        return std::nullopt;
    // Hands out a copy with all file versions, so a test can look at it without the lock while
    // requests go on.
    return found->second;
}

std::vector<int> SimDocStore::DocumentIds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> ids;
    for (const auto& [id, document] : documents_)
        ids.push_back(id);
    return ids;
}

bool SimDocStore::WriteVersion(int documentId, int version, const std::filesystem::path& path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = documents_.find(documentId);
    // Versions count from 1, and the lower limit is tested before the cast and the index. A
    // document added at version 3 has empty files for 1 and 2, so those are refused and 3 is
    // written.
    if (found == documents_.end() || version < 1 ||
        static_cast<std::size_t>(version) > found->second.files.size() || found->second.files[version - 1].empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string& bytes = found->second.files[version - 1];
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

SimAnswer SimDocStore::GetDocuments(const SimRequest& request)
{
    const std::set<int> pageIds = IntList(request, 0);
    const std::set<int> documentIds = IntList(request, 1);
    const std::set<int> eiIds = IntList(request, 2);
    // A fetch with none of its flags set is a read-only copy: it takes no lock.
    bool locks = false;
    for (const std::size_t flag : {3, 4, 5, 8}) {
        const SimValue* value = Slot(request, flag);
        locks = locks || (value != nullptr && value->kind == SimValue::Kind::Bool && value->number != 0);
    }
    // Works in two passes. This one collects the documents and checks their locks, and locking
    // comes in the second, so a fetch refused for one document leaves none of the others locked.
    std::vector<SimStoredDocument*> fetched;
    for (auto& [id, document] : documents_) {
        const bool byPage = std::any_of(document.pages.begin(), document.pages.end(),
                                        [&](const SimStoredDocument::Page& page) { return pageIds.count(page.pageId) != 0; });
        const bool byEi = std::any_of(document.eis.begin(), document.eis.end(),
                                      [&](const SimStoredDocument::Ei& ei) { return eiIds.count(ei.eiId) != 0; });
        if (documentIds.count(id) == 0 && !byPage && !byEi)
            continue;
        // A document without a current file cannot be fetched. One made by RegisterDocPages is in
        // that state until its first put, and is passed over without an error if others match.
        if (document.files.empty() || document.files.back().empty())
            continue;
        if (locks && !MayLock(document, request))
            return LockRefused(kStoreDocumentLocked, L"Document " + std::to_wstring(id), document, request);
        // Pointers into the map hold, because nothing is added or removed before the second pass
        // and the mutex is kept.
        fetched.push_back(&document);
    }
    std::vector<SimValue> rows;
    std::vector<SimValue> eiRows;
    for (SimStoredDocument* held : fetched) {
        SimStoredDocument& document = *held;
        const int id = document.documentId;
        const std::string& bytes = document.files.back();
        // The file option is the narrowed name and the size, such as plana.indd:2048. The same
        // form is used for the other downloads.
        rows.push_back(SimValue::Array(
            {SimValue::Int(id), SimValue::Int(document.version),
             SimValue::File("DocumentFile", StoreNarrow(document.fileName) + ":" + std::to_string(bytes.size()), bytes,
                            document.fileName),
             SimValue::Int(0), SimValue::Int(0), SimValue::Int(72), SimValue::Int(1000), SimValue::Int(0)}));
        for (const SimStoredDocument::Ei& ei : document.eis)
            eiRows.push_back(StoreEiRow(ei, id));
        if (locks) {
            Lock(document, request, "fetch");
            // Remembered so that UndoGetDocuments can find the documents of this fetch when no EI
            // ids are sent with it.
            document.fetchTransaction = request.transactionId;
        }
    }
    // Nothing matched, or what matched has no file. No lock has been taken in that case.
    if (rows.empty())
        return SimAnswer::Error(kStoreNotFound, L"Document not found");
    // The EI rows sit one list deeper than the document rows.
    return SimAnswer::Data({SimValue::Array(std::move(rows)), SimValue::Array({SimValue::Array(std::move(eiRows))})});
}

SimAnswer SimDocStore::UndoGetDocuments(const SimRequest& request)
{
    const std::set<int> eiIds = IntList(request, 0);
    for (auto& [id, document] : documents_) {
        const bool holdsEi = std::any_of(document.eis.begin(), document.eis.end(),
                                         [&](const SimStoredDocument::Ei& ei) { return eiIds.count(ei.eiId) != 0; });
        // With no EI ids in the request, the transaction of the fetch decides. Once ids are sent,
        // the transaction is ignored and only documents holding one of those EIs are given back.
        const bool sameFetch = eiIds.empty() && document.fetchTransaction == request.transactionId;
        // A document that is not checked out, or that this requester may not release, is skipped
        // in silence, and the request still succeeds.
        if (document.checkedOut && (holdsEi || sameFetch) && MayGiveBack(document, request))
            Unlock(document, "give-back");
    }
    return SimAnswer::Data({});
}

SimAnswer SimDocStore::SyncDocPages(const SimRequest& request)
{
    const int id = request.IntParam(0);
    const auto found = documents_.find(id);
    if (found == documents_.end())
        return SimAnswer::Error(kStoreNotFound, L"Document not found");
    if (!MayLock(found->second, request))
        return LockRefused(kStoreDocumentLocked, L"Document " + std::to_wstring(id), found->second, request);
    // A sync takes the lock as a fetch does, but it leaves the stored pages alone. The new page
    // list waits in syncedPages_ until PutDocument takes it over.
    Lock(found->second, request, "sync");
    std::vector<SimStoredDocument::Page> pages;
    std::vector<SimValue> rows;
    for (const SimValue& sent : StoreListField(request.params ? &*request.params : nullptr, 2)) {
        SimStoredDocument::Page page;
        page.number = StoreIntField(sent, 0);
        page.pageId = StoreIntField(sent, 1);
        // Id 0 marks a page the store has not seen. It gets the next free id, which the client
        // learns from field 1 of the answered row.
        if (page.pageId == 0)
            page.pageId = nextPageId_++;
        const int sentSide = StoreIntField(sent, 18);
        // Codes 2 and 3 change places between the request and the stored page, and any other code
        // becomes 1. RegisterDocPages does the same with its own side field.
        page.side = sentSide == 3 ? 2 : sentSide == 2 ? 3 : 1;
        page.order = static_cast<int>(pages.size());
        // The request does not bring the page's EI, so it is carried over from the stored page
        // with the same id. A new page finds none and keeps the default.
        for (const SimStoredDocument::Page& stored : found->second.pages)
            if (stored.pageId == page.pageId)
                page.eiId = stored.eiId;
        std::vector<SimValue> fields(kStoreSyncRowFields, SimValue::Empty());
        fields[0] = SimValue::Int(page.number);
        fields[1] = SimValue::Int(page.pageId);
        fields[3] = SimValue::Int(0);
        fields[4] = SimValue::Int(0);
        fields[10] = SimValue::Bool(true);
        fields[16] = SimValue::Bool(false);
        fields[19] = SimValue::Bool(closeOffChecks_);
        fields[20] = SimValue::Int(page.eiId);
        // A page with presets of its own fills the preset fields and turns field 10 from true to
        // false. Other pages keep those fields Empty.
        if (const auto presets = pagePresets_.find(page.pageId); presets != pagePresets_.end()) {
            const PagePresets& wanted = presets->second;
            // An id without a preset still gives a row, with an empty name and version 0, so the
            // page is answered either way. The file itself is left out of these rows.
            const SimValue main = PresetRow(wanted.mainPresetId, true);
            fields[6] = SimValue::Int(wanted.mainPresetId);
            fields[7] = SimValue::String(main.items.size() > 1 ? main.items[1].text : std::wstring());
            fields[8] = SimValue::Int(main.items.size() > 2 ? static_cast<int>(main.items[2].number) : 0);
            fields[9] = SimValue::String(wanted.text);
            fields[10] = SimValue::Bool(false);
            std::vector<SimValue> extras;
            for (const int extra : wanted.extraPresetIds)
                extras.push_back(PresetRow(extra, true));
            fields[14] = SimValue::Array(std::move(extras));
        }
        rows.push_back(SimValue::Array(std::move(fields)));
        pages.push_back(page);
    }
    // A later sync of the same document replaces the waiting list of an earlier one.
    syncedPages_[id] = std::move(pages);
    return SimAnswer::Data({SimValue::Array(std::move(rows)), SimValue::Empty(), SimValue::Bool(false), SimValue::Int(0)});
}

SimAnswer SimDocStore::PutDocument(const SimRequest& request)
{
    const SimValue* record = Slot(request, 0);
    const int id = record != nullptr ? StoreIntField(*record, 0) : 0;
    const auto found = documents_.find(id);
    if (found == documents_.end())
        return SimAnswer::Error(kStoreNotFound, L"Document not found");
    // A put needs the same right to the document as a sync, so it is refused while another holder
    // has the lock.
    if (!MayLock(found->second, request))
        return LockRefused(kStoreDocumentLocked, L"Document " + std::to_wstring(id), found->second, request);
    const SimValue* file = record->items.size() > 5 ? &record->items[5] : nullptr;
    // The file is tested before anything changes, so a refused put leaves versions, pages and lock
    // as they were.
    if (file == nullptr || file->kind != SimValue::Kind::File || file->attachmentType != "DocumentoInDesign" ||
        file->bytes.empty())
        return SimAnswer::Error(kStoreNotFound, L"Document file missing");

    SimStoredDocument& document = found->second;
    document.files.push_back(file->bytes);
    // The version is the length of the file list, which keeps files[version - 1] the current file.
    // A registered document has no files and becomes version 1 with its first put.
    document.version = static_cast<int>(document.files.size());
    // The pages of the last sync become the stored pages now, and the waiting list is erased so
    // that a later put without a sync does not use it again. Without a waiting list the old pages
    // stay.
    if (const auto synced = syncedPages_.find(id); synced != syncedPages_.end()) {
        document.pages = std::move(synced->second);
        syncedPages_.erase(synced);
    }
    // Records what the client sent with this version, lists as they came, and adds it to the
    // document's history of puts.
    SimStoredDocument::Put put;
    put.version = document.version;
    put.userId = request.idUsuario;
    put.sessionId = request.idSesion;
    const SimValue* keep = Slot(request, 5);
    // Absent or of another kind counts as false, so the document is released unless the client
    // clearly asks to keep it.
    put.keep = keep != nullptr && keep->kind == SimValue::Kind::Bool && keep->number != 0;
    put.syncPages = StoreListField(record, 22);
    if (const SimValue* eis = Slot(request, 1); eis != nullptr && eis->kind == SimValue::Kind::Array)
        put.eiRecords = eis->items;
    if (const SimValue* previews = Slot(request, 2); previews != nullptr && previews->kind == SimValue::Kind::Array)
        put.previews = previews->items;
    put.attachments = request.attachments;
    if (const SimValue* files = Slot(request, 11); files != nullptr && files->kind == SimValue::Kind::Array)
        put.contentFiles = files->items;
    // Keeping the document renews the lock for this requester, while otherwise the put is also the
    // check-in.
    if (put.keep)
        Lock(document, request, "put");
    else
        Unlock(document, "check-in");
    document.puts.push_back(std::move(put));

    // Only the id, the new version and the type are filled. The remaining fields of the record go
    // out Empty.
    std::vector<SimValue> answer(kStoreDocRecordFields, SimValue::Empty());
    answer[0] = SimValue::Int(id);
    answer[1] = SimValue::Int(document.version);
    answer[3] = SimValue::Int(document.type);
    return SimAnswer::Data({SimValue::Array(std::move(answer))});
}

SimAnswer SimDocStore::UnlockDocument(const SimRequest& request)
{
    // Ids that are unknown or that this requester may not release are skipped, and the answer is a
    // success all the same.
    for (const int id : IntList(request, 0))
        if (const auto found = documents_.find(id); found != documents_.end() && MayGiveBack(found->second, request))
            Unlock(found->second, "unlock");
    return SimAnswer::Data({});
}

SimAnswer SimDocStore::RegisterDocPages(const SimRequest& request)
{
    SimStoredDocument document;
    // The map is ordered by id, so its last entry has the highest: after 2201 comes 2202, and an
    // empty store starts at 1.
    document.documentId = documents_.empty() ? 1 : documents_.rbegin()->first + 1;
    // Version 0 goes with the empty file list: there is a document record but no file yet, and the
    // first put makes version 1.
    document.version = 0;
    document.type = 1;
    document.fileName = request.StringParam(5);
    document.fetchTransaction = request.transactionId;
    const std::wstring::size_type dot = document.fileName.rfind(L'.');
    // Cuts at the last dot only, so plana.1.indd gives plana.1. A name without a dot is taken
    // whole.
    const std::wstring stem = dot == std::wstring::npos ? document.fileName : document.fileName.substr(0, dot);

    std::vector<SimValue> pageRows;
    for (const SimValue& sent : StoreListField(request.params ? &*request.params : nullptr, 3)) {
        SimStoredDocument::Page page;
        // A page the server planned already keeps its id.
        page.pageId = StoreIntField(sent, 0);
        if (page.pageId == 0)
            page.pageId = nextPageId_++;
        page.number = StoreIntField(sent, 7);
        const int sentSide = StoreIntField(sent, 17);
        page.side = sentSide == 3 ? 2 : sentSide == 2 ? 3 : 1;
        // The size is read before this page is added, so orders run from 0 in the order sent.
        page.order = static_cast<int>(document.pages.size());
        std::vector<SimValue> row(kStorePageRowFields, SimValue::Empty());
        row[0] = SimValue::Int(page.pageId);
        row[7] = SimValue::Int(page.number);
        row[19] = SimValue::Int(0);
        pageRows.push_back(SimValue::Array(std::move(row)));
        document.pages.push_back(page);
    }
    std::vector<SimValue> created;
    std::vector<SimValue> eiRows;
    for (const SimValue& sent : StoreListField(request.params ? &*request.params : nullptr, 6)) {
        SimStoredDocument::Ei ei;
        ei.eiId = nextEiId_++;
        ei.type = StoreIntField(sent, 4);
        // Each row pairs the id the client sent with the EI id the store gave, so the client can
        // replace its own numbering.
        created.push_back(SimValue::Array({SimValue::Int(StoreIntField(sent, 0)), SimValue::Int(0), SimValue::Int(ei.eiId),
                                           SimValue::Empty(), SimValue::Int(ei.type), SimValue::Empty()}));
        eiRows.push_back(StoreEiRow(ei, document.documentId));
        document.eis.push_back(ei);
    }

    std::vector<SimValue> record(kStoreDocRecordFields, SimValue::Empty());
    record[0] = SimValue::Int(document.documentId);
    record[1] = SimValue::Int(0);
    record[2] = SimValue::String(stem);
    record[3] = SimValue::Int(document.type);
    record[4] = SimValue::String(stem);
    record[7] = SimValue::Array(std::move(pageRows));
    record[8] = SimValue::Array({});
    record[12] = SimValue::Int(0);
    record[13] = SimValue::Int(0);
    record[14] = SimValue::Int(0);
    // The id, the record and the rows are taken before the document is moved into the map. From
    // there on only the reference to the stored copy may be used.
    const int id = document.documentId;
    SimStoredDocument& registered = documents_[id] = std::move(document);
    // Registering also locks the new document for the requester, so the put that brings its first
    // file can follow without a fetch.
    Lock(registered, request, "register");
    return SimAnswer::Data({SimValue::Array(std::move(record)), SimValue::Array({SimValue::Array(std::move(eiRows))}),
                            SimValue::Array(std::move(created)), SimValue::Empty()});
}

SimAnswer SimDocStore::DownloadVirtualPath(const SimRequest& request) const
{
    const auto found = virtualPaths_.find(request.IntParam(0));
    if (found == virtualPaths_.end())
        return SimAnswer::Error(kStoreNotFound, L"Virtual path not found");
    const auto& [name, bytes] = found->second;
    return SimAnswer::Data(
        {SimValue::File("bin", StoreNarrow(name) + ":" + std::to_string(bytes.size()), bytes, name)});
}

std::optional<SimAnswer> SimDocStore::DownloadDocumentFile(const SimRequest& request) const
{
    // For another kind of file there is no answer at all, which is different from the error given
    // when an editor document is asked for and not found.
    if (request.IntParam(1) != kStoreEditorFileKind)
        return std::nullopt;
    const int editorDocumentId = request.IntParam(2);
    const std::wstring name = request.StringParam(0);
    // Id 0 means that a document has no editor document, so a request for 0 must not match. A
    // document whose editor file is still empty does not match either.
    for (const auto& [id, document] : documents_)
        if (editorDocumentId != 0 && document.editorDocumentId == editorDocumentId && !document.editorFile.empty())
            return SimAnswer::Data({SimValue::File("DocumentFile",
                                                   StoreNarrow(name) + ":" + std::to_string(document.editorFile.size()),
                                                   document.editorFile, name)});
    return SimAnswer::Error(kStoreNotFound, L"Editor document not found");
}

// Gives four fields in each case: id, name, version and file. PagePrintPreset indexes the first
// three without a test and relies on that. With rowOnly, the file field is left Empty.
SimValue SimDocStore::PresetRow(int presetId, bool rowOnly) const
{
    const auto found = presets_.find(presetId);
    if (found == presets_.end())
        return SimValue::Array({SimValue::Int(presetId), SimValue::String({}), SimValue::Int(0), SimValue::Empty()});
    const Preset& preset = found->second;
    return SimValue::Array({SimValue::Int(presetId), SimValue::String(preset.name), SimValue::Int(preset.version),
                            rowOnly ? SimValue::Empty() : SimValue::Base64(preset.file)});
}

SimAnswer SimDocStore::GetPresets(const SimRequest& request) const
{
    const int presetId = request.IntParam(0);
    const SimValue* rowOnly = Slot(request, 1);
    std::vector<SimValue> rows;
    // An unknown preset gives an empty list and not an error, unlike a page without presets in
    // PagePrintPreset.
    if (presets_.count(presetId) != 0)
        rows.push_back(PresetRow(presetId, rowOnly != nullptr && rowOnly->kind == SimValue::Kind::Bool && rowOnly->number != 0));
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

SimAnswer SimDocStore::SetPresets(const SimRequest& request)
{
    int presetId = request.IntParam(0);
    // Id 0 asks for a new preset, which takes the first free id from 501 up: with 501 and 502 in
    // use it gets 503.
    if (presetId == 0) {
        presetId = kStoreFirstNewPreset;
        while (presets_.count(presetId) != 0)
            ++presetId;
    }
    const SimValue* file = Slot(request, 2);
    // The lookup creates the entry when the id is not there yet. For a known id, name and file are
    // replaced and the version goes up by one, and the new version is sent back.
    Preset& preset = presets_[presetId];
    preset.name = request.StringParam(1);
    preset.version += 1;
    // A file that is missing or not sent as Base64 leaves the preset with empty content instead of
    // its previous file.
    preset.file = file != nullptr && file->kind == SimValue::Kind::Base64 ? file->bytes : std::string();
    return SimAnswer::Data({SimValue::Int(presetId), SimValue::Int(preset.version)});
}

SimAnswer SimDocStore::PagePrintPreset(const SimRequest& request) const
{
    const auto found = pagePresets_.find(request.IntParam(0));
    if (found == pagePresets_.end())
        return SimAnswer::Error(kStoreNotFound, L"Page preset not found");
    const SimValue row = PresetRow(found->second.mainPresetId, true);
    return SimAnswer::Data({row.items[0], row.items[1], row.items[2], SimValue::Empty(), SimValue::Empty(),
                            SimValue::String(found->second.text)});
}

SimAnswer SimDocStore::UploadDocumentPreview(const SimRequest& request)
{
    // The file comes in a list of one.
    const SimValue* file = Slot(request, 0);
    // A list of any other length is refused with the same error as a missing file. A bare file
    // value is accepted as well.
    if (file != nullptr && file->kind == SimValue::Kind::Array)
        file = file->items.size() == 1 ? &file->items[0] : nullptr;
    if (file == nullptr || file->kind != SimValue::Kind::File || file->attachmentType != "DocumentPreview" ||
        file->bytes.empty())
        return SimAnswer::Error(kStoreNotFound, L"Document preview missing");
    std::wstring name = file->text;
    // Without a name of its own, the file is named by its option, which is cut at the last colon:
    // plana.pdf:2048 gives plana.pdf, and a colon inside the name survives.
    if (name.empty() && file->option) {
        const std::string option = *file->option;
        name = Utf8ToUtf16(option.substr(0, option.rfind(':')));
    }
    documentPreviews_.emplace_back(std::move(name), file->bytes);
    return SimAnswer::Data({});
}

std::optional<SimAnswer> SimDocStore::Preferences() const
{
    // As long as no preference was set, the store has no answer of its own for this command.
    if (preferences_.empty())
        return std::nullopt;
    std::vector<SimValue> elements = SimulatedServer::DefaultPreferences();
    // The set values are laid over the server's default list. A position beyond that list is
    // ignored, so the answer keeps the default length.
    for (const auto& [element, value] : preferences_)
        if (element < elements.size())
            elements[element] = value;
    return SimAnswer::Data(std::move(elements));
}

SimAnswer SimDocStore::RegisterDocBoxes(const SimRequest& request)
{
    const auto found = documents_.find(request.IntParam(2));
    if (found == documents_.end())
        return SimAnswer::Error(kStoreNotFound, L"Document not found");
    SimStoredDocument& document = found->second;
    std::vector<SimValue> created;
    std::vector<SimValue> eiRows;
    for (const SimValue& sent : StoreListField(request.params ? &*request.params : nullptr, 0)) {
        const int sentId = StoreIntField(sent, 0);
        SimStoredDocument::Ei ei;
        // The new EI gets the same number for its own id and its extra id, so later requests can
        // name it by either.
        ei.eiId = nextEiId_++;
        ei.extraId = ei.eiId;
        ei.pageId = StoreIntField(sent, 5);
        // The pasted frames keep the type of the EI they were copied from.
        for (const auto& [id, other] : documents_)
            for (const SimStoredDocument::Ei& known : other.eis)
                if (known.eiId == sentId || known.extraId == sentId)
                    ei.type = known.type;
        // Answers the sent id first, then the new ids, so the client can move its pasted frames
        // over to the new EI. A sent id the store does not know still gets an EI, with the default
        // type.
        created.push_back(SimValue::Array({SimValue::Int(sentId), SimValue::Int(ei.extraId), SimValue::Int(ei.eiId),
                                           SimValue::Empty(), SimValue::Int(ei.type), SimValue::Empty()}));
        eiRows.push_back(StoreEiRow(ei, document.documentId));
        document.eis.push_back(ei);
    }
    return SimAnswer::Data({SimValue::Array(std::move(created)), SimValue::Array({SimValue::Array(std::move(eiRows))})});
}

SimAnswer SimDocStore::DeleteObjects(const SimRequest& request)
{
    const std::set<int> ids = IntList(request, 1);
    // The first parameter says what kind of object the ids belong to, because the same number can
    // be an editor document or an EI.
    if (request.IntParam(0) == kStoreDocumentType) {
        // The related editor documents the store gave: their page documents have none again.
        for (auto& [id, document] : documents_) {
            if (document.editorDocumentId != 0 && ids.count(document.editorDocumentId) != 0) {
                // Id and file are cleared together. With the id at 0, DownloadDocumentFile and
                // UploadEditorDocument no longer find this document, and CreateRelatedEditor can
                // give it a new one.
                document.editorDocumentId = 0;
                document.editorFile.clear();
            }
        }
        return SimAnswer::Data({});
    }
    if (request.IntParam(0) != kStoreEditorialItemType)
        return SimAnswer::Error(kStoreNotFound, L"Only editorial items and editor documents are deleted here");
    for (auto& [id, document] : documents_) {
        // An EI goes when either of its two ids is named. Ids that match nothing are ignored, and
        // the request succeeds.
        std::erase_if(document.eis, [&](const SimStoredDocument::Ei& ei) {
            return ids.count(ei.eiId) != 0 || ids.count(ei.extraId) != 0;
        });
    }
    return SimAnswer::Data({});
}

SimAnswer SimDocStore::SchemaAndContent(const SimRequest& request) const
{
    const auto found = eiContents_.find(request.IntParam(0));
    if (found == eiContents_.end())
        return SimAnswer::Error(kStoreEiNotFound, L"Editorial item not found");
    const auto& [content, schema] = found->second;
    // The schema goes ahead of the content here, the reverse of the stored pair.
    return SimAnswer::Data({SimValue::Base64(schema), SimValue::Base64(content), SimValue::Int(0),
                            SimValue::String(L"ei.xsd"), SimValue::Empty()});
}

SimAnswer SimDocStore::CreateRelatedEditor(const SimRequest& request)
{
    const auto found = documents_.find(request.IntParam(0));
    if (found == documents_.end())
        return SimAnswer::Error(kStoreNotFound, L"Document not found");
    // Takes one more than the highest editor id in use, and at least 7001: with 7001 and 7003 in
    // use, the next is 7004. An id freed by DeleteObjects can come up again if it was the highest.
    int next = kStoreFirstEditorDocumentId;
    for (const auto& [id, document] : documents_)
        next = std::max(next, document.editorDocumentId + 1);
    // Replaces an editor id the document already had. The editor file is not touched here and
    // changes with the next upload.
    found->second.editorDocumentId = next;
    return SimAnswer::Data({SimValue::Int(next), SimValue::Int(kStoreEditorSecondValue)});
}

SimAnswer SimDocStore::UploadEditorDocument(const SimRequest& request)
{
    const int editorDocumentId = request.IntParam(0);
    const auto found = std::find_if(documents_.begin(), documents_.end(), [&](const auto& entry) {
        // The test against 0 keeps a request without an id from matching the first document that
        // has no editor document.
        return editorDocumentId != 0 && entry.second.editorDocumentId == editorDocumentId;
    });
    if (found == documents_.end())
        return SimAnswer::Error(kStoreNotFound, L"Editor document not found");
    const auto file = std::find_if(request.attachments.begin(), request.attachments.end(),
                                   [](const SimAttachment& attachment) { return attachment.type == "EIEditorDoc"; });
    // An upload that is incomplete or empty is refused before the assignment, so the previous
    // editor file stays in place.
    if (file == request.attachments.end() || !file->complete || file->bytes.empty())
        return SimAnswer::Error(kStoreNotFound, L"Editor document file missing");
    found->second.editorFile = file->bytes;
    return SimAnswer::Data({});
}
