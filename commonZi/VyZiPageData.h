#pragma once
// The system's record on a page: server page id, index, order and EI.

#include "common/VySerializable.h"
#include "commonZi/ZiPage.h"

#include <cstdint>

/**
    A page's VyZiPageData record (current version 2) in the page's IVyPageData blob: read by the
    constructor, stored by the destructor when a setter changed a value and the record was not
    removed. Version 2's two extra int32 are read and discarded, and written as 0. Not copyable;
    main thread only.
*/
class VyZiPageData final : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 2;

    explicit VyZiPageData(const ZiPage& page);
    ~VyZiPageData() override;
    VyZiPageData(const VyZiPageData&) = delete;
    VyZiPageData& operator=(const VyZiPageData&) = delete;

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    /** Stores the empty record {1, 0}; nothing is stored afterwards. */
    void RemoveData();

    std::int32_t GetPageId() const { return pageId_; }
    void SetPageId(std::int32_t value) { Set(pageId_, value); }
    std::int32_t GetPageIndex() const { return pageIndex_; }
    void SetPageIndex(std::int32_t value) { Set(pageIndex_, value); }
    std::int32_t GetOrder() const { return order_; }
    void SetOrder(std::int32_t value) { Set(order_, value); }
    std::int32_t GetExtraEiId() const { return extraEiId_; }
    void SetEiId(std::int32_t value) { Set(extraEiId_, value); }

private:
    void Set(std::int32_t& field, std::int32_t value)
    {
        if (field == value)
            return;
        field = value;
        modified_ = true;
    }

    ZiPage page_;
    bool modified_ = false;
    bool removed_ = false;
    std::int32_t pageId_ = 0;
    std::int32_t pageIndex_ = 0;
    std::int32_t order_ = 0;
    std::int32_t extraEiId_ = 0;
};
