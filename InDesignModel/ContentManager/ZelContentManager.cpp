/*
 * Keeps server contents in a session cache and a queue of content files for upload, and carries
 * both across sessions in one local file. A lookup answers from the cache or asks the server, and
 * whoever receives a content owns one reference to it. Invalidation only marks entries stale, so
 * the server is asked again at the next cached lookup. Queued files leave in one request per type
 * and id. Releasing a document drops the entries left unused together with their queued files.
 * Most operations run inside a guard that logs an exception and returns a fixed answer.
 */
#include "InDesignModel/ContentManager/ZelContentManager.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "common/SCErrorTypes.h"
#include "common/VyFile.h"
#include "common/VyFileSerializer.h"
#include "common/VyFileUtils.h"
#include "common/VyLocalDataFolder.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelDocument.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "host/framework/ModuleRegistrations.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/ZelErrorReporter.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetSchemaAndContent.h"
#include "soap/Commands/SCPutContentFiles.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SOBase.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>
#include <utility>

HS_REGISTER_IMPLEMENTATION(ZelContentManager, kZelContentManagerImpl);

namespace {

// Contents of this type take an extra id when loaded, are the ones exported into a record, and go
// stale when they are not checked out.
constexpr int kContentTypeEditorialItem = 6;
// The type SaveDocumentContents uploads; it passes over entries of other types.
constexpr int kContentTypeObjectFunction = 4;
// States of a queued file, which decide what AddFileToRequest adds: 1 attaches the file's bytes
// from the temp folder, 2 names only its path. Any other state adds nothing.
constexpr int kContentFileSendBytes = 1;
constexpr int kContentFileSendPath = 2;
// First number of the saved context, ahead of the record counts.
constexpr std::uint32_t kContentContextFormat = 1;
constexpr const wchar_t* kContextFileName = L"SavedContext.bin";
constexpr const char* kContentAttachmentType = "AdjuntoContenido";
constexpr int kEiContentElement = 13;

void LogContentFailure(const char* operation, const std::wstring& message)
{
    // The operation name becomes part of the format string, so it must hold no braces. The message
    // goes in as an argument, so braces in an exception text do no harm.
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kError, L"content manager: " + VyXMLChConv(operation).GetWideText() + L" failed: {}",
                                         message);
}

// Runs one operation so that no exception of the XML library or of the program leaves it: the
// failure is logged and the neutral answer returned.
template <class Answer, class Body>
Answer GuardedContentCall(const char* operation, Answer neutral, Body body)
{
    // The XML library's exceptions do not derive from std::exception, so each family needs its own
    // handler here.
    try {
        return body();
    } catch (const std::exception& exception) {
        LogContentFailure(operation, VyXMLChConv(exception.what()).GetWideText());
    } catch (const xercesc::XMLException& exception) {
        LogContentFailure(operation, VyXMLChConv(exception.getMessage()).GetWideText());
    } catch (const xercesc::SAXException& exception) {
        LogContentFailure(operation, VyXMLChConv(exception.getMessage()).GetWideText());
    } catch (const xercesc::DOMException& exception) {
        LogContentFailure(operation, VyXMLChConv(exception.getMessage()).GetWideText());
    } catch (const xercesc::OutOfMemoryException&) {
        LogContentFailure(operation, L"out of memory");
    }
    return neutral;
}

// Guard for operations without an answer: the body is wrapped to give a bool, which is then
// discarded, so the handlers exist only once.
template <class Body>
void GuardedContentStep(const char* operation, Body body)
{
    GuardedContentCall(operation, false, [&] {
        body();
        return true;
    });
}

} // namespace

ZelContentManager::ZelContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

ZelContentManager::~ZelContentManager()
{
    // The cache would release its references by itself, but the queue holds raw pointers that have
    // to be deleted.
    Clear();
}

// Ignores staleness: saving and exporting still find an entry marked stale. A caller that keeps
// the pointer beyond the entry's life in the cache must add a reference first.
KelXMLContent* ZelContentManager::FindContent(int type, int id) const
{
    for (const KelXMLContentReference& entry : cache_) {
        if (entry->GetType() == type && entry->GetObjectId() == id)
            return entry.get();
    }
    return nullptr;
}

void ZelContentManager::DropContent(int type, int id)
{
    const auto entry = std::find_if(cache_.begin(), cache_.end(), [&](const KelXMLContentReference& cached) {
        return cached->GetType() == type && cached->GetObjectId() == id;
    });
    if (entry != cache_.end())
        cache_.erase(entry);
}

// Works on the cache alone: a content that is not cached gives false and is not fetched for the
// purpose.
bool ZelContentManager::SaveContent(hs::int32 type, hs::int32 id)
{
    return GuardedContentCall("SaveContent", false, [&] {
        KelXMLContent* content = FindContent(type, id);
        return content != nullptr && content->Upload();
    });
}

KelXMLContent* ZelContentManager::GetContent(hs::int32 type, hs::int32 id, bool useCache, bool reload)
{
    // The cast fixes the answer type as a content pointer. A bare nullptr would deduce nullptr_t,
    // to which the body's result cannot convert.
    return GuardedContentCall("GetContent", static_cast<KelXMLContent*>(nullptr),
                   [&] { return LookUpOrLoad(type, id, useCache, reload); });
}

KelXMLContent* ZelContentManager::LookUpOrLoad(int type, int id, bool useCache, bool reload)
{
    // Without useCache the server is asked each time, the cache is neither read nor changed, and
    // reload makes no difference.
    if (useCache) {
        KelXMLContent* cached = FindContent(type, id);
        // With the cache in use, a stale entry counts the same as a requested reload. For example,
        // after InvalidateAll a call with reload false still goes to the server.
        if (cached != nullptr && !reload && !cached->IsStale()) {
            cached->AddRef();
            return cached;
        }
        // The old entry has to go first, or the new one would be a second entry for the same type
        // and id and FindContent would keep finding the old one. Only the cache's reference is
        // released, so a caller still holding the old content keeps a valid object, separate from
        // the new one.
        if (cached != nullptr)
            DropContent(type, id);
    }
    KelXMLContent* content = LoadContent(type, id);
    if (content != nullptr && useCache) {
        // The loaded content arrives with one reference, which is the caller's. The cache entry
        // takes over a reference without adding one, so a second is added here.
        content->AddRef();
        cache_.emplace_back(content);
    }
    return content;
}

KelXMLContent* ZelContentManager::LoadContent(int type, int id)
{
    ZelServerCall call;
    SCGetSchemaAndContent command;
    command.SetIntParam0(id);
    command.SetIntParam1(type);
    if (!call.Execute(command, nullptr, false)) {
        // An item the server holds no content for (one registered a moment ago, as the boxes of a
        // paste) is an answer, not a failure: it has no content yet.
        if (command.GetErrorCode() == ERR_NOEI)
            return nullptr;
        // Errors reported by the server are shown from the command; if it has none, the call
        // itself failed and the fault is read from the connection.
        if (command.HasError())
            ZelErrorReporter::Get().ShowServerErrors(command);
        else
            ZelErrorReporter::Get().ShowSoapFault(&call.GetConnection());
        return nullptr;
    }
    int length = 0;
    const unsigned char* bytes = command.GetContent(length);
    // An empty answer counts as no content, so no object without a document is built or cached.
    if (bytes == nullptr || length <= 0)
        return nullptr;
    int extraId = 0;
    // The extra id is taken only if the returned object is of the requested type; otherwise it
    // stays 0.
    if (type == kContentTypeEditorialItem) {
        if (const auto object = command.GetResultObject4(); object != nullptr && object->GetIntField0() == type)
            extraId = object->GetIntField3();
    }
    // The reference owns the new object while it is filled, so an exception from parsing releases
    // it. Detach then passes that one reference to the caller.
    KelXMLContentReference content(new KelXMLContent(type, id, extraId));
    content->SetDocumentFromBuffer(bytes, static_cast<std::size_t>(length));
    int schemaLength = 0;
    const unsigned char* schema = command.GetSchema(schemaLength);
    // The schema needs both the non-zero result and actual bytes, while its name is set in either
    // case.
    if (command.GetResultInt2() != 0 && schema != nullptr && schemaLength > 0)
        content->SetSchema(schema, static_cast<std::size_t>(schemaLength));
    content->SetSchemaName(command.GetSchemaName());
    return content.Detach();
}

bool ZelContentManager::SaveDocumentContents(hs::int32 documentId)
{
    bool allSent = true;
    for (const KelXMLContentReference& entry : cache_) {
        if (entry->GetType() != kContentTypeObjectFunction || !entry->HasDocumentId(documentId))
            continue;
        // The guard sits inside the loop, so an entry that throws or is refused makes the answer
        // false without stopping the rest. With three entries of which the second fails, the third
        // is still uploaded. No matching entry gives true.
        if (!GuardedContentCall("SaveDocumentContents", false, [&] { return entry->Upload(); }))
            allSent = false;
    }
    return allSent;
}

void ZelContentManager::ReleaseDocument(hs::int32 documentId)
{
    // The passes must keep this order: use is judged after the document's id is gone, and the
    // queued files are found by the type and id of entries that the last pass erases. The sweep
    // covers the whole cache, so an unused entry goes even if this document never held it.
    for (const KelXMLContentReference& entry : cache_)
        entry->RemoveDocumentId(documentId);
    for (const KelXMLContentReference& entry : cache_) {
        if (!entry->IsUsed())
            DropPendingFiles(entry->GetType(), entry->GetObjectId());
    }
    std::erase_if(cache_, [](const KelXMLContentReference& entry) { return !entry->IsUsed(); });
}

void ZelContentManager::InvalidateAll()
{
    // The entries stay cached, so pointers to them remain valid.
    for (const KelXMLContentReference& entry : cache_)
        entry->SetStale(true);
}

KelXMLContentFile* ZelContentManager::FindPendingFile(int type, int id, const std::wstring& path) const
{
    const auto file = std::find_if(pendingFiles_.begin(), pendingFiles_.end(), [&](const KelXMLContentFile* pending) {
        return pending->GetType() == type && pending->GetObjectId() == id && pending->GetPath() == path;
    });
    return file != pendingFiles_.end() ? *file : nullptr;
}

std::unique_ptr<KelXMLContentFile> ZelContentManager::TakePendingFile(int type, int id)
{
    const auto file = std::find_if(pendingFiles_.begin(), pendingFiles_.end(), [&](const KelXMLContentFile* pending) {
        return pending->GetType() == type && pending->GetObjectId() == id;
    });
    if (file == pendingFiles_.end())
        return nullptr;
    // Ownership moves to the unique_ptr before the raw pointer leaves the queue, so the file has
    // an owner throughout.
    std::unique_ptr<KelXMLContentFile> taken(*file);
    pendingFiles_.erase(file);
    return taken;
}

void ZelContentManager::DropPendingFiles(int type, int id)
{
    // Each file taken is a temporary that is destroyed at once; the loop ends when none of the
    // type and id is left.
    while (TakePendingFile(type, id) != nullptr) {
    }
}

void ZelContentManager::QueueFile(int type, int id, const std::wstring& path, int state)
{
    // A file is queued once per type, id and path. Queuing it again only replaces its state and
    // keeps its place: "a.jpg" queued with state 1 and then 2 is one entry with state 2.
    KelXMLContentFile* file = FindPendingFile(type, id, path);
    if (file == nullptr) {
        auto added = std::make_unique<KelXMLContentFile>(type, id, path);
        // The pointer is released only after push_back succeeds; if that throws, the unique_ptr
        // still destroys the file.
        pendingFiles_.push_back(added.get());
        file = added.release();
    }
    file->SetState(state);
}

void ZelContentManager::QueueContentFile(hs::int32 type, hs::int32 id, const std::wstring& path)
{
    GuardedContentStep("QueueContentFile", [&] { QueueFile(type, id, path, kContentFileSendBytes); });
}

void ZelContentManager::QueueContentFileState2(hs::int32 type, hs::int32 id, const std::wstring& path)
{
    GuardedContentStep("QueueContentFileState2", [&] { QueueFile(type, id, path, kContentFileSendPath); });
}

void ZelContentManager::Requeue(std::vector<std::unique_ptr<KelXMLContentFile>>& files)
{
    // The files keep their owners until the insertion is done, so a failed allocation leaks
    // nothing. The returned files stand together at the front: if A1 and A3 were taken from A1,
    // B2, A3, the queue becomes A1, A3, B2.
    std::vector<KelXMLContentFile*> back;
    back.reserve(files.size());
    for (const std::unique_ptr<KelXMLContentFile>& file : files)
        back.push_back(file.get());
    pendingFiles_.insert(pendingFiles_.begin(), back.begin(), back.end());
    for (std::unique_ptr<KelXMLContentFile>& file : files)
        (void)file.release();
    files.clear();
}

void ZelContentManager::UploadContentFiles(hs::int32 transactionKind, hs::int32 transactionId)
{
    GuardedContentStep("UploadContentFiles", [&] {
        // One refused request does not hold back the others: the queue always empties.
        while (!pendingFiles_.empty())
            UploadFirstContent(transactionKind, transactionId);
    });
}

void ZelContentManager::UploadFirstContent(int transactionKind, int transactionId)
{
    std::vector<std::unique_ptr<KelXMLContentFile>> sent;
    // Room for the whole queue is reserved beforehand, so handing a file over to this vector
    // cannot fail on an allocation and leave it without an owner.
    sent.reserve(pendingFiles_.size());
    sent.emplace_back(pendingFiles_.front());
    pendingFiles_.erase(pendingFiles_.begin());
    const int type = sent.front()->GetType();
    const int id = sent.front()->GetObjectId();
    try {
        ZelServerCall call;
        SCPutContentFiles command;
        command.SetTransactionOfKind(transactionKind, transactionId);
        command.SetIntParam0(type);
        command.SetIntParam1(id);
        AddFileToRequest(command, *sent.front());
        // Files of the same type and id join the request from anywhere in the queue. With files
        // for ids 10, 11 and 10 of one type, the first request carries the first and third, and
        // the next pass sends the second.
        while (std::unique_ptr<KelXMLContentFile> next = TakePendingFile(type, id)) {
            // The file joins the list before it is added to the request, so an exception while
            // adding it puts this file back too.
            sent.push_back(std::move(next));
            AddFileToRequest(command, *sent.back());
        }
        // The answer is not examined: a refusal was shown, and the files go all the same.
        (void)call.Execute(command, nullptr, true);
    } catch (...) {
        // Catches everything, since the XML library's exceptions have no common base with the
        // standard ones, and rethrows so that the caller's guard can log the failure and stop the
        // round.
        Requeue(sent);
        throw;
    }
}

void ZelContentManager::AddFileToRequest(SCPutContentFiles& command, const KelXMLContentFile& file)
{
    if (file.GetState() == kContentFileSendPath) {
        command.AddPathParam3(file.GetPath());
        return;
    }
    if (file.GetState() != kContentFileSendBytes)
        return;
    // The name is joined to the temp folder below, so one with folder parts could lead outside it.
    // Such a file is logged and left out, and the request goes on without it.
    if (!IsPlainFileName(file.GetPath())) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"content file skipped, not a plain file name: \"{}\"",
                                             file.GetPath());
        return;
    }
    const KelRepositorioLocal repository = UserRepository();
    const std::wstring path = ToWidePath(ToFileSystemPath(repository.GetTempPath()) / ToFileSystemPath(file.GetPath()));
    // A file that is no longer on disk is left out without a message.
    if (std::unique_ptr<VyFile> opened = OpenFileIfExists(path))
        command.AddContentFile(std::move(opened), kContentAttachmentType);
}

std::wstring ZelContentManager::ContextFilePath()
{
    const std::wstring loginName = ZelLoginData::GetInstance().GetLoginName();
    if (!IsPlainFileName(loginName))
        return {};
    return ToWidePath(ToFileSystemPath(GetLocalDataFolder(loginName)) / ToFileSystemPath(kContextFileName));
}

bool ZelContentManager::SaveContext()
{
    return GuardedContentCall("SaveContext", false, [&] {
        const std::wstring path = ContextFilePath();
        // An empty path means there is nowhere to save, so no serializer is opened.
        if (path.empty())
            return false;
        VyFileSerializer out(path, VySerializer::kModeWrite);
        return WriteContext(out);
    });
}

bool ZelContentManager::WriteContext(VySerializer& serializer)
{
    return GuardedContentCall("WriteContext", false, [&] {
        if (!serializer.WriteUInt32(kContentContextFormat))
            return false;
        // This count must equal the number of records that follow, because the reader relies on
        // it, so both use the same IsUsed test. Five cached contents of which two are used, with
        // three queued files, give: format, 2, two contents, 3, three files. Unused contents are
        // not saved.
        const auto used = std::count_if(cache_.begin(), cache_.end(),
                                        [](const KelXMLContentReference& entry) { return entry->IsUsed(); });
        if (!serializer.WriteUInt32(static_cast<std::uint32_t>(used)))
            return false;
        for (const KelXMLContentReference& entry : cache_) {
            if (entry->IsUsed() && !entry->Write(serializer))
                return false;
        }
        if (!serializer.WriteUInt32(static_cast<std::uint32_t>(pendingFiles_.size())))
            return false;
        return std::all_of(pendingFiles_.begin(), pendingFiles_.end(),
                           [&](const KelXMLContentFile* file) { return file->Write(serializer); });
    });
}

bool ZelContentManager::RestoreContext()
{
    const std::wstring path = ContextFilePath();
    if (path.empty())
        return false;
    // With no file there is nothing to restore. The current cache and queue stay as they are,
    // since ReadContext, which clears them, is not reached.
    if (!PathExists(ToFileSystemPath(path)))
        return true;
    VyFileSerializer in(path, VySerializer::kModeRead);
    return ReadContext(in);
}

bool ZelContentManager::ReadContext(VySerializer& serializer)
{
    // What is read replaces the present state rather than adding to it, and that state is gone
    // even if the read then fails.
    Clear();
    return GuardedContentCall("ReadContext", false, [&] {
        std::uint32_t format = 0;
        std::uint32_t count = 0;
        if (!serializer.ReadUInt32(&format) || !serializer.ReadUInt32(&count))
            return false;
        // Each record reads its lengths against the bytes left, so a count that the file cannot
        // hold ends at the first record that is not there.
        for (std::uint32_t i = 0; i < count; ++i) {
            // A blank object for the record to fill; it enters the cache only once it has been
            // read completely.
            KelXMLContentReference content(new KelXMLContent(0, 0, 0));
            if (!content->Read(serializer))
                return false;
            cache_.push_back(std::move(content));
        }
        // The same variable now takes the number of queued files, which follows the last content
        // record.
        if (!serializer.ReadUInt32(&count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            auto file = std::make_unique<KelXMLContentFile>(0, 0, std::wstring());
            if (!file->Read(serializer))
                return false;
            pendingFiles_.push_back(file.get());
            (void)file.release();
        }
        return true;
    });
}

bool ZelContentManager::ExportEiContent(hs::int32 eiId, SDInfoEI& record)
{
    return GuardedContentCall("ExportEiContent", false, [&] {
        const KelXMLContent* content = FindContent(kContentTypeEditorialItem, eiId);
        // Nothing cached means nothing to export: this is a success and the record stays
        // untouched.
        if (content == nullptr)
            return true;
        unsigned char* xml = nullptr;
        std::int32_t length = 0;
        if (!content->DOMDocumentToBuffer(&xml, &length, nullptr))
            return false;
        // The serialised buffer is released with std::free on each way out from here, including
        // the one without a row.
        const std::unique_ptr<unsigned char, decltype(&std::free)> owned(xml, &std::free);
        vys__array* row = record.GetRow();
        if (row == nullptr)
            return false;
        row->SetBase64(kEiContentElement, xml, length);
        return true;
    });
}

void ZelContentManager::InvalidateNotCheckedOutEis(KelDocument& document)
{
    for (const KelXMLContentReference& entry : cache_) {
        bool checkedOut = false;
        // A failed query counts as not checked out, so the entry goes stale. It is spared only
        // when the query succeeds and reports a checkout.
        if (entry->GetType() == kContentTypeEditorialItem &&
            !(document.IsEiContentCheckedOut(entry->GetObjectId(), checkedOut) && checkedOut))
            entry->SetStale(true);
    }
}

void ZelContentManager::AddListener(Listener* listener)
{
    listeners_.push_back(listener);
}

void ZelContentManager::RemoveListener(Listener* listener)
{
    // Removes one registration per call: a listener added twice needs two removals. An unknown
    // listener is ignored.
    const auto entry = std::find(listeners_.begin(), listeners_.end(), listener);
    if (entry != listeners_.end())
        listeners_.erase(entry);
}

template <class Call>
void ZelContentManager::ForEachListener(Call call)
{
    // Listeners may add or remove entries while they are called, which would invalidate iterators
    // into the live list. One added during a round is first called in the next.
    const std::vector<Listener*> round = listeners_;
    for (Listener* listener : round) {
        // The live list is searched before each call, because a listener removed earlier in the
        // round may already be destroyed. The guard is per listener, so one that throws does not
        // keep the others from being told.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            GuardedContentStep("listener", [&] { call(*listener); });
    }
}

// Listeners get the bare pointer, so the caller must hold a reference for the whole round, as
// CopyContent does.
void ZelContentManager::NotifyContentChanged(KelXMLContent* content)
{
    ForEachListener([&](Listener& listener) { listener.ContentChanged(content); });
}

void ZelContentManager::NotifyContentsReloaded()
{
    ForEachListener([](Listener& listener) { listener.ContentsReloaded(); });
}

void ZelContentManager::NotifyEiContentChanged(hs::int32 eiId)
{
    ForEachListener([&](Listener& listener) { listener.EiContentChanged(eiId); });
}

void ZelContentManager::Clear()
{
    cache_.clear();
    ClearPendingFiles();
}

void ZelContentManager::ClearPendingFiles()
{
    std::vector<KelXMLContentFile*> files;
    // The queue is emptied before the files are deleted, so it holds no dead pointers meanwhile.
    // Pointers read earlier through GetPendingFiles are invalid afterwards.
    files.swap(pendingFiles_);
    for (KelXMLContentFile* file : files)
        delete file;
}

void ZelContentManager::CopyContent(hs::int32 type, hs::int32 sourceId, hs::int32 targetId)
{
    GuardedContentStep("CopyContent", [&] {
        // These take over the references GetContent hands out and release them on each exit,
        // including the one where only one content was found. Both lookups use the cache, so the
        // copy changes the cached target that later calls find; nothing is uploaded here.
        const KelXMLContentReference source(GetContent(type, sourceId, true, false));
        const KelXMLContentReference target(GetContent(type, targetId, true, false));
        if (!source || !target)
            return;
        target->ReplaceContent(*source.get());
        NotifyContentChanged(target.get());
    });
}
