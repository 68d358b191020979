#pragma once
// The model plug-in's implementation of IZelContentManager on the session workspace.

#include "InDesignModel/ContentManager/KelXMLContentReference.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "host/framework/CPMUnknown.h"

#include <memory>
#include <string>
#include <vector>

class SCPutContentFiles;

/**
    The session's one cache of server content: at most one KelXMLContent per (type, id), each held
    with one reference and handed out with one more per caller; the queue of content files waiting
    for upload (owned; a file is destroyed when it leaves the queue); and the listeners of the
    user-interface plug-in (not owned; duplicates allowed).

    The context file "SavedContext.bin" in the login's local data folder keeps the contents that a
    document changed and the queue across sessions. A login name that is not one plain path
    component names no context file: SaveContext and RestoreContext answer false and touch nothing.

    Listener rounds run over a copy of the list; a listener removed during a round is not called
    after its RemoveListener returned. No exception of the XML library or of the program leaves an
    operation: it is logged at ERROR and the operation gives its neutral answer (null, false or
    nothing done); RestoreContext alone lets a failed existence test through as the standard
    file-system error. Main thread only; not copyable.
*/
class ZelContentManager final : public hs::CPMUnknown<IZelContentManager>
{
public:
    explicit ZelContentManager(hs::IPMUnknown* boss);
    ~ZelContentManager() override;

    bool SaveContent(hs::int32 type, hs::int32 id) override;
    KelXMLContent* GetContent(hs::int32 type, hs::int32 id, bool useCache, bool reload) override;
    bool SaveDocumentContents(hs::int32 documentId) override;
    void ReleaseDocument(hs::int32 documentId) override;
    void InvalidateAll() override;
    void QueueContentFile(hs::int32 type, hs::int32 id, const std::wstring& path) override;
    void QueueContentFileState2(hs::int32 type, hs::int32 id, const std::wstring& path) override;
    /** A request that the server does not take puts its files back at the front of the queue, in
        their order, and ends the round: a later call sends them. */
    void UploadContentFiles(hs::int32 transactionKind, hs::int32 transactionId) override;
    bool SaveContext() override;
    bool WriteContext(VySerializer& serializer) override;
    /** True when there is no context file; a failed existence test raises filesystem_error. */
    bool RestoreContext() override;
    /** Every count and length is checked against the bytes left; a bad record ends the read with
        false, keeping the records read before it. */
    bool ReadContext(VySerializer& serializer) override;
    /** False also for a cached content without a document (nothing to serialise). */
    bool ExportEiContent(hs::int32 eiId, SDInfoEI& record) override;
    void InvalidateNotCheckedOutEis(KelDocument& document) override;
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;
    void Clear() override;
    void CopyContent(hs::int32 type, hs::int32 sourceId, hs::int32 targetId) override;
    void ClearPendingFiles() override;
    const std::vector<KelXMLContentFile*>& GetPendingFiles() override { return pendingFiles_; }
    void NotifyContentsReloaded() override;
    void NotifyEiContentChanged(hs::int32 eiId) override;

private:
    // The cached content of (type, id), or null; the reference count is not touched.
    KelXMLContent* FindContent(int type, int id) const;
    // Takes (type, id) out of the cache, releasing the cache's reference.
    void DropContent(int type, int id);
    KelXMLContent* LookUpOrLoad(int type, int id, bool useCache, bool reload);
    // A new content from the server with one reference for the caller, or null.
    static KelXMLContent* LoadContent(int type, int id);

    KelXMLContentFile* FindPendingFile(int type, int id, const std::wstring& path) const;
    // The first pending file of (type, id), out of the queue; null when there is none.
    std::unique_ptr<KelXMLContentFile> TakePendingFile(int type, int id);
    void DropPendingFiles(int type, int id);
    void QueueFile(int type, int id, const std::wstring& path, int state);
    // Puts the files back at the front of the queue, in their order.
    void Requeue(std::vector<std::unique_ptr<KelXMLContentFile>>& files);
    // Sends the first pending file with every other of its (type, id). The files leave the queue
    // whether or not the server took the request (the server call showed a refusal); only an
    // exception, which ends the round, puts them back at the front.
    void UploadFirstContent(int transactionKind, int transactionId);
    static void AddFileToRequest(SCPutContentFiles& command, const KelXMLContentFile& file);

    // "SavedContext.bin" in the login's local data folder; empty when the login name is not plain.
    static std::wstring ContextFilePath();

    template <class Call>
    void ForEachListener(Call call);
    void NotifyContentChanged(KelXMLContent* content);

    std::vector<KelXMLContentReference> cache_;
    std::vector<Listener*> listeners_;
    std::vector<KelXMLContentFile*> pendingFiles_;
};
