#pragma once
// Wrapper of one host page item (frame).

#include "host/base/UIDRef.h"

/**
    Names one host page item (frame) by its UIDRef. Copied by value; owns nothing of the host; invalid while
    it holds the null reference (no database or UID 0).
*/
class ZiPageItem
{
public:
    ZiPageItem() = default;
    explicit ZiPageItem(const hs::UIDRef& ref) : ref_(ref) {}
    virtual ~ZiPageItem() = default;
    ZiPageItem(const ZiPageItem&) = default;
    ZiPageItem& operator=(const ZiPageItem&) = default;

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }
    void SetUIDRef(const hs::UIDRef& ref) { ref_ = ref; }

private:
    hs::UIDRef ref_;
};
