#pragma once
// One editorial item's entry in a document's record: check-out marks, page, type, extra id.

#include "common/VySerializable.h"

#include <cstdint>
#include <string>

/**
    The entry of one EI (editorial item) in VyZiDocData, written inside the document's record, its
    name included: a reloaded document still names its EIs. The setters do not touch the owning
    record's modified flag. Copies carry every field.
*/
class VyDocEiInfo final : public VySerializable
{
public:
    explicit VyDocEiInfo(std::int32_t id = 0) : id_(id) {}
    VyDocEiInfo(const VyDocEiInfo&) = default;
    VyDocEiInfo& operator=(const VyDocEiInfo&) = default;
    ~VyDocEiInfo() override = default;

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    std::int32_t GetId() const { return id_; }
    void SetId(std::int32_t value) { id_ = value; }
    bool IsCheckedOut() const { return checkedOut_; }
    void SetCheckedOut(bool value) { checkedOut_ = value; }
    bool IsLayoutCheckedOut() const { return layoutCheckedOut_; }
    void SetLayoutCheckedOut(bool value) { layoutCheckedOut_ = value; }
    bool IsContentCheckedOut() const { return contentCheckedOut_; }
    void SetContentCheckedOut(bool value) { contentCheckedOut_ = value; }
    std::int32_t GetPageId() const { return pageId_; }
    void SetPageId(std::int32_t value) { pageId_ = value; }
    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& value) { name_ = value; }
    std::int32_t GetEiType() const { return eiType_; }
    void SetEiType(std::int32_t value) { eiType_ = value; }
    bool IsInLayout() const { return inLayout_; }
    void SetInLayout(bool value) { inLayout_ = value; }
    std::int32_t GetExtraEiId() const { return extraEiId_; }
    void SetExtraEiId(std::int32_t value) { extraEiId_ = value; }

private:
    std::int32_t id_ = 0;
    bool checkedOut_ = false;
    bool layoutCheckedOut_ = false;
    bool contentCheckedOut_ = false;
    std::int32_t pageId_ = 0;
    std::wstring name_;
    std::int32_t eiType_ = 0;
    bool inLayout_ = false;
    std::int32_t extraEiId_ = 0;
};
