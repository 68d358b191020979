#pragma once
// Wrapper of one host page.

#include "host/base/UIDRef.h"

/**
    Names one host page by its UIDRef. Copied by value; owns nothing of the host; invalid while
    it holds the null reference (no database or UID 0).
*/
class ZiPage
{
public:
    ZiPage() = default;
    explicit ZiPage(const hs::UIDRef& ref) : ref_(ref) {}
    virtual ~ZiPage() = default;
    ZiPage(const ZiPage&) = default;
    ZiPage& operator=(const ZiPage&) = default;

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }
    void SetUIDRef(const hs::UIDRef& ref) { ref_ = ref; }

private:
    hs::UIDRef ref_;
};
