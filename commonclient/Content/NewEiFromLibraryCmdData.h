#pragma once
// What the document observer needs to turn an arriving frame into part of an editorial item.

#include "commonclient/Content/ZelIDCommandData.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <set>

class KelXMLContent;

/**
    The request of a frame that carries an editorial item of elsewhere: the arriving EI's id and
    type, the EI the frames end up in (0 until the observer sets it), the element's frames, whether
    it joined an existing EI, the node ids made by the content's duplication, the result EI's content
    XML as UTF-8 bytes, the target document and whether the observer has taken the frames.

    The content bytes are owned (C allocator) and freed with the data. Main thread only; not copyable.
*/
class NewEiFromLibraryCmdData : public ZelIDCommandData
{
public:
    NewEiFromLibraryCmdData(const hs::UIDRef& document, std::int32_t eiId, std::int32_t eiType,
                            std::int32_t resultEiId = 0);
    ~NewEiFromLibraryCmdData() override;

    std::int32_t GetEiId() const { return eiId_; }
    std::int32_t GetEiType() const { return eiType_; }
    std::int32_t GetResultEiId() const { return resultEiId_; }
    void SetResultEiId(std::int32_t id) { resultEiId_ = id; }
    const hs::UIDList& GetItems() const { return items_; }
    void SetItems(const hs::UIDList& items) { items_ = items; }
    bool IsJoinedExisting() const { return joinedExisting_; }
    void SetJoinedExisting(bool joined) { joinedExisting_ = joined; }
    const std::set<std::int32_t>& GetNodeIds() const { return nodeIds_; }
    void SetNodeIds(const std::set<std::int32_t>& nodeIds) { nodeIds_ = nodeIds; }
    const hs::UIDRef& GetDocument() const { return document_; }
    bool IsHandled() const { return handled_; }
    void SetHandled(bool handled) { handled_ = handled; }

    /** Keeps the content's XML as bytes (none when it has no document), replacing earlier ones. */
    void SetContent(const KelXMLContent& content);
    /** Parses the kept bytes into the content's document (no document when none are kept). */
    void LoadContent(KelXMLContent& content) const;
    const unsigned char* GetContentBytes() const { return contentBytes_; }
    std::int32_t GetContentLength() const { return contentLength_; }

private:
    void FreeContent();

    std::int32_t eiId_;
    std::int32_t eiType_;
    std::int32_t resultEiId_;
    hs::UIDList items_;
    bool joinedExisting_ = false;
    std::set<std::int32_t> nodeIds_;
    unsigned char* contentBytes_ = nullptr;
    std::int32_t contentLength_ = 0;
    hs::UIDRef document_;
    bool handled_ = false;
};
