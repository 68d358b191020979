#pragma once
// The model plug-in's session cache of server content, with the queue of content files to upload.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

#include <string>
#include <vector>

class KelDocument;
class KelXMLContent;
class KelXMLContentFile;
class SDInfoEI;
class VySerializer;

/**
    One object on the session workspace, shared by both plug-ins. Contents are handed out with one
    reference for the caller, who releases them. Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 24 after the three of IPMUnknown).
*/
class IZelContentManager : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A36};

    /** Callbacks of the user-interface plug-in, in registration order on the main thread; every
        operation does nothing by default. */
    class Listener
    {
    public:
        virtual void ContentChanged(KelXMLContent* content) {}
        virtual void ContentsReloaded() {}
        virtual void EiContentChanged(hs::int32 eiId) {}
        virtual ~Listener() = default;
    };

    virtual bool SaveContent(hs::int32 type, hs::int32 id) = 0;
    /** The content with one reference for the caller, or null. */
    virtual KelXMLContent* GetContent(hs::int32 type, hs::int32 id, bool useCache, bool reload) = 0;
    virtual bool SaveDocumentContents(hs::int32 documentId) = 0;
    virtual void ReleaseDocument(hs::int32 documentId) = 0;
    virtual void InvalidateAll() = 0;
    virtual void QueueContentFile(hs::int32 type, hs::int32 id, const std::wstring& path) = 0;
    virtual void QueueContentFileState2(hs::int32 type, hs::int32 id, const std::wstring& path) = 0;
    virtual void UploadContentFiles(hs::int32 transactionKind, hs::int32 transactionId) = 0;
    virtual bool SaveContext() = 0;
    virtual bool WriteContext(VySerializer& serializer) = 0;
    virtual bool RestoreContext() = 0;
    virtual bool ReadContext(VySerializer& serializer) = 0;
    virtual bool ExportEiContent(hs::int32 eiId, SDInfoEI& record) = 0;
    virtual void InvalidateNotCheckedOutEis(KelDocument& document) = 0;
    virtual void AddListener(Listener* listener) = 0;
    virtual void RemoveListener(Listener* listener) = 0;
    virtual void Clear() = 0;
    virtual void CopyContent(hs::int32 type, hs::int32 sourceId, hs::int32 targetId) = 0;
    virtual void ClearPendingFiles() = 0;
    /** The queue itself, in queue order; the manager owns the files. */
    virtual const std::vector<KelXMLContentFile*>& GetPendingFiles() = 0;
    virtual void NotifyContentsReloaded() = 0;
    virtual void NotifyEiContentChanged(hs::int32 eiId) = 0;
    virtual ~IZelContentManager() = default;
};
