#pragma once
// Wrapper of one host page.

#include "host/base/UIDRef.h"

#include <string>

/**
    Names one host page by its UIDRef. Copied by value; owns nothing of the host; invalid while
    it holds the null reference (no database or UID 0). Nothing here throws: a missing host
    interface gives the neutral value. Main thread only.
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

    /** The root object of the page's database. */
    hs::UIDRef GetDocumentUIDRef() const;
    /** 1-based place in the document's page list; 0 when the page is not listed. */
    int GetPageNumber() const;
    /** The page string without section prefix read as a decimal number ("C" locale); 0, with one
        ERROR line, when it is not a number (roman numerals). */
    int GetFolioNumber() const;
    /** The page string with the section prefix. */
    std::wstring GetPageString() const;
    /** 3 for a left page, 1 single, 2 right; 0 when the host gives no position. */
    int GetPageSide() const;

private:
    hs::UIDRef ref_;
};
