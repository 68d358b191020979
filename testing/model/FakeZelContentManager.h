/*
 * Replaces the content manager in tests, so that no content is loaded, saved or uploaded and the
 * test decides what each operation reports. There is no cache, file queue or listener list behind
 * the methods: queueing, clearing and notifying leave just log entries. Results that depend on
 * earlier calls in a working manager must therefore be set up by hand, such as the pending files
 * after a QueueContentFile.
 */
#pragma once
// A recording IZelContentManager, for tests of code that uses it on the session workspace.

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

#include <vector>
/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeZelContentManager final : public hs::CPMUnknown<IZelContentManager>, public RecordedCalls
{
public:
    explicit FakeZelContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool SaveContent(hs::int32 type, hs::int32 id) override
    {
        Record("SaveContent", {ArgumentText(type), ArgumentText(id)});
        return saveContentAnswer;
    }
    // One pointer serves every request: type, id, useCache and reload reach the log but do not
    // select the result, so asking for two different ids gives the same content.
    KelXMLContent* GetContent(hs::int32 type, hs::int32 id, bool useCache, bool reload) override
    {
        Record("GetContent", {ArgumentText(type), ArgumentText(id), ArgumentText(useCache), ArgumentText(reload)});
        // The fake has no code that deletes this object; the test that supplies it must keep it
        // alive while callers use it and free it if needed.
        return getContentAnswer;
    }
    bool SaveDocumentContents(hs::int32 documentId) override
    {
        Record("SaveDocumentContents", {ArgumentText(documentId)});
        return saveDocumentContentsAnswer;
    }
    void ReleaseDocument(hs::int32 documentId) override
    {
        Record("ReleaseDocument", {ArgumentText(documentId)});
    }
    void InvalidateAll() override
    {
        Record("InvalidateAll");
    }
    // The path is logged and the file is not opened. getPendingFilesAnswer does not grow, so
    // GetPendingFiles gives the same list before and after.
    void QueueContentFile(hs::int32 type, hs::int32 id, const std::wstring& path) override
    {
        Record("QueueContentFile", {ArgumentText(type), ArgumentText(id), ArgumentText(path)});
    }
    // Logged under its own name, so a test can tell the two ways of queueing apart even when type,
    // id and path are equal.
    void QueueContentFileState2(hs::int32 type, hs::int32 id, const std::wstring& path) override
    {
        Record("QueueContentFileState2", {ArgumentText(type), ArgumentText(id), ArgumentText(path)});
    }
    void UploadContentFiles(hs::int32 transactionKind, hs::int32 transactionId) override
    {
        Record("UploadContentFiles", {ArgumentText(transactionKind), ArgumentText(transactionId)});
    }
    bool SaveContext() override
    {
        Record("SaveContext");
        return saveContextAnswer;
    }
    bool WriteContext(VySerializer& serializer) override
    {
        Record("WriteContext", {ArgumentText(&serializer)});
        return writeContextAnswer;
    }
    bool RestoreContext() override
    {
        Record("RestoreContext");
        return restoreContextAnswer;
    }
    bool ReadContext(VySerializer& serializer) override
    {
        Record("ReadContext", {ArgumentText(&serializer)});
        return readContextAnswer;
    }
    bool ExportEiContent(hs::int32 eiId, SDInfoEI& record) override
    {
        // The record is logged by address and left unfilled, so a true answer reports success
        // without any exported content in it.
        Record("ExportEiContent", {ArgumentText(eiId), ArgumentText(&record)});
        return exportEiContentAnswer;
    }
    void InvalidateNotCheckedOutEis(KelDocument& document) override
    {
        Record("InvalidateNotCheckedOutEis", {ArgumentText(&document)});
    }
    // The listener is not kept, so the Notify methods below call nobody; a test that needs a
    // reaction must call the listener itself.
    void AddListener(Listener* listener) override
    {
        Record("AddListener", {ArgumentText(listener)});
    }
    void RemoveListener(Listener* listener) override
    {
        Record("RemoveListener", {ArgumentText(listener)});
    }
    void Clear() override
    {
        Record("Clear");
    }
    void CopyContent(hs::int32 type, hs::int32 sourceId, hs::int32 targetId) override
    {
        // The order in the log is type, source, target; swapped ids in the calling code show up as
        // swapped arguments.
        Record("CopyContent", {ArgumentText(type), ArgumentText(sourceId), ArgumentText(targetId)});
    }
    void ClearPendingFiles() override
    {
        Record("ClearPendingFiles");
    }
    const std::vector<KelXMLContentFile*>& GetPendingFiles() override
    {
        Record("GetPendingFiles");
        // Returned by reference to the field itself: a later change by the test is visible to a
        // caller that kept the reference, which is valid only while this fake lives.
        return getPendingFilesAnswer;
    }
    void NotifyContentsReloaded() override
    {
        Record("NotifyContentsReloaded");
    }
    void NotifyEiContentChanged(hs::int32 eiId) override
    {
        Record("NotifyEiContentChanged", {ArgumentText(eiId)});
    }

    bool saveContentAnswer{};
    KelXMLContent* getContentAnswer{};
    bool saveDocumentContentsAnswer{};
    bool saveContextAnswer{};
    bool writeContextAnswer{};
    bool restoreContextAnswer{};
    bool readContextAnswer{};
    bool exportEiContentAnswer{};
    // Holds plain pointers that this class does not delete. ClearPendingFiles leaves the list as
    // it is, so a test that wants it empty afterwards must clear it.
    std::vector<KelXMLContentFile*> getPendingFilesAnswer{};
};
