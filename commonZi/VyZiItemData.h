#pragma once
// The system's record on a page item: ids, tag, preview and binary of the frame.

#include "common/VySerializable.h"
#include "commonZi/ZiPageItem.h"

#include <cstdint>
#include <string>

/**
    A page item's VyZiItemData record (current version 9), a stack object around one question or
    change: the constructor reads the record (key 0xC1A01, older 0xC1A00), the setters mark it
    modified only when the value changes (strings by content), and the destructor stores it when
    modified and not removed. A missing record gives 0, false and empty fields.

    Reading accepts every version: rows a version does not carry keep their defaults, dropped rows
    are read and thrown away, a version above 9 reads as 9, and reading stops at the first failed
    read keeping what was read. Writing always writes version 9 with every row, the kept fields
    unchanged. Not copyable; main thread only.
*/
class VyZiItemData final : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 9;

    explicit VyZiItemData(const ZiPageItem& item);
    ~VyZiItemData() override;
    VyZiItemData(const VyZiItemData&) = delete;
    VyZiItemData& operator=(const VyZiItemData&) = delete;

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    /** Removes both stored blocks; nothing is stored afterwards. */
    void RemoveData();

    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t value) { Set(type_, value); }
    std::int32_t GetId() const { return id_; }
    void SetId(std::int32_t value) { Set(id_, value); }
    bool IsTemplate() const { return template_; }
    void SetTemplate(bool value) { Set(template_, value); }
    bool IsSelectionBlocked() const { return selectionBlocked_; }
    std::int32_t GetMarked() const { return marked_; }
    std::int32_t GetBoxId() const { return boxId_; }
    void SetBoxId(std::int32_t value) { Set(boxId_, value); }
    std::int32_t GetEiId() const { return eiId_; }
    void SetEiId(std::int32_t value) { Set(eiId_, value); }
    bool IsEiAutomatic() const { return eiAutomatic_; }
    std::int32_t GetTagObjectType() const { return tagObjectType_; }
    void SetTagObjectType(std::int32_t value) { Set(tagObjectType_, value); }
    std::int32_t GetTagObjectId() const { return tagObjectId_; }
    void SetTagObjectId(std::int32_t value) { Set(tagObjectId_, value); }
    std::int32_t GetTagIndex() const { return tagIndex_; }
    void SetTagIndex(std::int32_t value) { Set(tagIndex_, value); }
    const std::wstring& GetTagName() const { return tagName_; }
    void SetTagName(const std::wstring& value) { Set(tagName_, value); }
    bool HasPreview() const { return hasPreview_; }
    void SetHasPreview(bool value) { Set(hasPreview_, value); }
    const std::wstring& GetPreviewName() const { return previewName_; }
    void SetPreviewName(const std::wstring& value) { Set(previewName_, value); }
    std::int32_t GetBinaryId() const { return binaryId_; }
    void SetBinaryId(std::int32_t value) { Set(binaryId_, value); }
    std::int32_t GetEiType() const { return eiType_; }
    void SetEiType(std::int32_t value) { Set(eiType_, value); }
    std::int32_t GetDocumentId() const { return documentId_; }
    void SetDocumentId(std::int32_t value) { Set(documentId_, value); }
    std::int32_t GetVirtualPathId() const { return virtualPathId_; }
    void SetVirtualPathId(std::int32_t value) { Set(virtualPathId_, value); }
    const std::wstring& GetTagRegistration() const { return tagRegistration_; }
    void SetTagRegistration(const std::wstring& value) { Set(tagRegistration_, value); }
    bool IsReplaceTags() const { return replaceTags_; }
    void SetReplaceTags(bool value) { Set(replaceTags_, value); }
    bool IsNoFixedImageWidth() const { return noFixedImageWidth_; }
    void SetNoFixedImageWidth(bool value) { Set(noFixedImageWidth_, value); }
    /** Raw bytes, zero bytes included. */
    const std::string& GetPreviewSnapshot() const { return previewSnapshot_; }
    void SetPreviewSnapshot(const std::string& value) { Set(previewSnapshot_, value); }
    bool WereLinksUpToDate() const { return linksUpToDate_; }
    void SetLinksUpToDate(bool value) { Set(linksUpToDate_, value); }

    bool IsModified() const { return modified_; }

private:
    template <class T>
    void Set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        modified_ = true;
    }

    ZiPageItem item_;
    bool modified_ = false;
    bool removed_ = false;

    std::int32_t type_ = 0;
    std::int32_t id_ = 0;
    bool template_ = false;
    bool keptFlag1_ = false;
    bool selectionBlocked_ = false;
    bool keptFlag2_ = false;
    std::wstring keptText1_;
    std::int32_t keptInt1_ = 0;
    std::int32_t boxId_ = 0;
    std::int32_t keptInts_[4] = {};
    std::wstring keptText2_;
    std::int32_t marked_ = 0;
    std::int32_t eiId_ = 0;
    bool eiAutomatic_ = false;
    std::int32_t tagObjectType_ = 0;
    std::int32_t tagObjectId_ = 0;
    std::int32_t tagIndex_ = 0;
    std::wstring tagName_;
    bool hasPreview_ = false;
    std::wstring previewName_;
    std::int32_t binaryId_ = 0;
    std::int32_t eiType_ = 0;
    std::int32_t documentId_ = 0;
    std::int32_t virtualPathId_ = 0;
    std::wstring tagRegistration_;
    bool replaceTags_ = false;
    bool noFixedImageWidth_ = false;
    std::string previewSnapshot_;
    bool linksUpToDate_ = false;
};
