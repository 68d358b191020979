// The document store's locks: who holds a document, and the commands that give it back.

#include "testing/docstore/SimDocStore.h"

#include "testing/docstore/detail/SimRequestSlots.h"

#include <algorithm>
#include <set>

#include "common/VyTextUtils.h"
#include "testing/SimEventLog.h"
#include "testing/SimulatedServer.h"

namespace {

constexpr int kLocksNoDocument = 9;  // "Document does not exist."

using sim_request_slots::IntList;

// Lock, unlock and refusal lines share this format, so one search for a user and session pair
// finds them all.
std::string LockWho(int userId, int sessionId)
{
    return "user=" + std::to_string(userId) + " session=" + std::to_string(sessionId);
}

// One shared EI is enough. An empty id set matches no document, so a give-back that names no EIs
// frees nothing.
bool HoldsAnyEi(const SimStoredDocument& document, const std::set<int>& eiIds)
{
    return std::any_of(document.eis.begin(), document.eis.end(),
                       [&](const SimStoredDocument::Ei& ei) { return eiIds.count(ei.eiId) != 0; });
}

}  // namespace

// EndSession takes mutex_ itself, so the listener is registered only after the scoped lock is
// released. The listener captures this store, which must therefore outlive any call the server
// makes to it.
void SimDocStore::WatchSessions(SimulatedServer& server)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        server_ = &server;
    }
    server.SetSessionEndListener([this](int sessionId, const std::string& how) { EndSession(sessionId, how); });
}

void SimDocStore::NameUser(int userId, std::wstring name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    userNames_[userId] = std::move(name);
}

// Counts the document's puts made by that session. Zero can also mean that the document id is
// unknown.
int SimDocStore::CheckInsBy(int sessionId, int documentId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = documents_.find(documentId);
    if (found == documents_.end())
        return 0;
    return static_cast<int>(std::count_if(found->second.puts.begin(), found->second.puts.end(),
                                          [&](const SimStoredDocument::Put& put) { return put.sessionId == sessionId; }));
}

// User and session must both match: if user 5 holds the document in session 12, a request from
// user 5 in session 13 is refused here.
bool SimDocStore::MayLock(const SimStoredDocument& document, const SimRequest& request)
{
    return !document.checkedOut ||
           (document.holderUserId == request.idUsuario && document.holderSessionId == request.idSesion);
}

// Looser than MayLock, for giving back only. A holder session of 0 never counts as lost, and with
// no server set only the MayLock rule applies.
bool SimDocStore::MayGiveBack(const SimStoredDocument& document, const SimRequest& request) const
{
    if (MayLock(document, request))
        return true;
    // The same user after losing the session that took the lock: the client logged in again.
    return document.holderUserId == request.idUsuario && document.holderSessionId != 0 && server_ != nullptr &&
           !server_->HasReverseChannel(document.holderSessionId);
}

// Changes no lock; it journals the refusal and words the error. An unnamed holder 7 in session 12
// reads "user 7 (session 12)", and the session part is left out when it is 0.
SimAnswer SimDocStore::LockRefused(int code, const std::wstring& what, const SimStoredDocument& document,
                                   const SimRequest& request) const
{
    const auto name = userNames_.find(document.holderUserId);
    std::wstring holder = name != userNames_.end() ? name->second : L"user " + std::to_wstring(document.holderUserId);
    if (document.holderSessionId != 0)
        holder += L" (session " + std::to_wstring(document.holderSessionId) + L")";
    Note("lock-refused document=" + std::to_string(document.documentId) + " " +
         LockWho(request.idUsuario, request.idSesion) + " holder=" + std::to_string(document.holderUserId) + "/" +
         std::to_string(document.holderSessionId) + " by=" + std::to_string(request.commandType));
    return SimAnswer::Error(code, what + L" is checked out by " + holder);
}

// Overwrites whatever holder is there without asking, so the caller has to check MayLock first. A
// repeat by the present holder returns early and adds no second journal line.
void SimDocStore::Lock(SimStoredDocument& document, const SimRequest& request, const char* by)
{
    if (document.checkedOut && document.holderUserId == request.idUsuario &&
        document.holderSessionId == request.idSesion)
        return;
    document.checkedOut = true;
    document.holderUserId = request.idUsuario;
    document.holderSessionId = request.idSesion;
    Note("lock document=" + std::to_string(document.documentId) + " " + LockWho(request.idUsuario, request.idSesion) +
         " by=" + by);
}

// EndSession calls this with mutex_ held, and std::mutex is not recursive, so neither this method
// nor Note may lock it.
void SimDocStore::Unlock(SimStoredDocument& document, const char* by)
{
    if (!document.checkedOut)
        return;
    // Journalled before the fields are cleared, because the line names the holder being released.
    Note("unlock document=" + std::to_string(document.documentId) + " " +
         LockWho(document.holderUserId, document.holderSessionId) + " by=" + by);
    document.checkedOut = false;
    document.holderUserId = 0;
    document.holderSessionId = 0;
}

// Frees every document the session holds, whichever user took it. A session holding two documents
// leaves two unlock lines and then one session-end line; one that held none leaves no line.
void SimDocStore::EndSession(int sessionId, const std::string& how)
{
    std::lock_guard<std::mutex> lock(mutex_);
    bool held = false;
    for (auto& [id, document] : documents_) {
        if (document.checkedOut && document.holderSessionId == sessionId) {
            held = true;
            Unlock(document, "session-end");
        }
    }
    // Done even when the session held no lock, so its entry in checkInUploads_ never outlives it.
    checkInUploads_.erase(sessionId);
    if (held)
        Note("session-end session=" + std::to_string(sessionId) + " how=" + how);
}

// Until a server is set, lines are dropped silently and locking works the same.
void SimDocStore::Note(const std::string& line) const
{
    if (server_ != nullptr)
        server_->Journal().Events().Add(line);
}

// Naming a single EI releases the whole document that holds it. Documents the caller may not give
// back are passed over, and the answer is the same empty data either way.
SimAnswer SimDocStore::UndoCheckOut(const SimRequest& request)
{
    const std::set<int> eiIds = IntList(request, 0);
    for (auto& [id, document] : documents_)
        if (document.checkedOut && HoldsAnyEi(document, eiIds) && MayGiveBack(document, request))
            Unlock(document, "give-back");
    return SimAnswer::Data({});
}

// Answers id, type and version in that order, whether or not the document is locked.
SimAnswer SimDocStore::DocumentInfo(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const auto found = documents_.find(id);
    if (found == documents_.end())
        return SimAnswer::Error(kLocksNoDocument, L"Document " + std::to_wstring(id) + L" is not stored");
    return SimAnswer::Data({SimValue::Int(id), SimValue::Int(found->second.type), SimValue::Int(found->second.version)});
}
