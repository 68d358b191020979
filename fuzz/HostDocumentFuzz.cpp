// The document file a user opens in the host: the file read and checked, converted when older,
// loaded as the document's objects, then every interface of every object asked for (each
// persistent implementation reads its stored bytes), the document written again in memory (which
// must read back) and closed.
// Input: the file without its trailing checksum; the target appends the checksum, so that a
// changed byte reaches the readers behind the checksum check instead of failing it.

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "host/base/IDFile.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/file/DocumentFile.h"
#include "host/journal/Journal.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Every interface the object's class binds, each queried once: the persistent implementations
// read their chunks.
void TouchEveryInterface(hs::Host& host, hs::DataBase& db)
{
    for (const hs::UID uid : db.GetUIDs()) {
        hs::Boss* boss = db.GetBoss(uid);
        const hs::ClassDefinition* definition = host.GetClasses().Find(db.GetClass(uid));
        if (boss == nullptr || definition == nullptr)
            continue;
        for (const hs::ClassDefinition::Binding& binding : definition->bindings) {
            if (hs::IPMUnknown* object = boss->QueryInterface(binding.iid))
                object->Release();
            // The object may have gone with its neighbour's reading (a damaged document).
            if (!db.IsValidUID(uid))
                break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    // The host lives as long as the process: it is not shut down at exit, after the libraries' own
    // statics are gone.
    static hs::TestHost& host = *new hs::TestHost;
    static zel_fuzz::FuzzMemoryFile file;

    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint32_t checksum = hs::DocumentFile::Checksum(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(checksum >> (8 * i)));
    file.Replace(bytes.data(), bytes.size());

    hs::DocumentManager& documents = host->GetDocuments();
    hs::UIDRef document;
    if (documents.Open(hs::IDFile(std::filesystem::path(file.GetPath())), false, &document) == hs::kSuccess) {
        auto* db = static_cast<hs::DataBase*>(document.GetDataBase());
        TouchEveryInterface(host.GetHost(), *db);
        // What the host writes it must read again.
        const std::vector<hs::uchar> saved =
            hs::DocumentFile::Write(hs::DocumentFile::Capture(*db, hs::DocumentFile::Kind::kDocument));
        hs::DocumentFile::Contents again;
        std::string error;
        if (!hs::DocumentFile::Read(saved, again, error)) {
            std::fprintf(stderr, "the document written again does not read: %s\n", error.c_str());
            std::abort();
        }
        (void)documents.Close(document);
    }
    host.GetJournal().Clear();
    return 0;
}
