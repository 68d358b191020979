#pragma once
// One object library open in the host: open, close, its file and its metadata.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <string>

/**
    Refers to one host library (null reference when empty); owns nothing of the host. Close goes
    through the library panel service's close command and, with delete-on-close set, deletes the
    library's file once the close succeeded. A missing host interface turns each operation into its
    empty result. Main thread only.
*/
class ZiLibrary
{
public:
    ZiLibrary() = default;
    explicit ZiLibrary(const hs::UIDRef& ref) : ref_(ref) {}
    ZiLibrary(const ZiLibrary&) = default;
    ZiLibrary& operator=(const ZiLibrary&) = default;
    virtual ~ZiLibrary() = default;

    /** Opens the library file; true when the host reports no error. */
    virtual bool Open(const std::wstring& path);
    /** Closes the library through its panel entry; the reference stays. A failed file removal
        raises the file-system error. */
    virtual void Close();

    bool IsValid() const { return !ref_.IsNull(); }
    const hs::UIDRef& GetUIDRef() const { return ref_; }

    /** The library's current file, else the file it was opened from; false (path untouched) when
        it has neither. */
    bool GetFilePath(std::wstring& path) const;
    /** An empty value gives the default. */
    bool GetMetadataText(const std::wstring& key, std::wstring& value, const std::wstring& defaultValue) const;
    bool SetMetadataText(const std::wstring& key, const std::wstring& value);
    /** True (value written) only when the text was read and is a decimal integer. */
    bool GetMetadataInt(const std::wstring& key, int& value, int defaultValue) const;
    bool SetMetadataInt(const std::wstring& key, int value);
    void SetDeleteOnClose(bool value) { deleteOnClose_ = value; }

private:
    hs::UIDRef ref_;
    bool deleteOnClose_ = false;
};
