#pragma once
// The annotation side file: every annotation layer of a document in a file beside it.

#include <cstdint>
#include <string>

class VySerializer;

/**
    The side file's wrapper: an int32 file version (written as 1, any value accepted on reading)
    followed by the body that the subclass writes and reads (AnnotSpreadRecords). Nothing is
    reported; the result is the only signal. Not copyable.
*/
class VyAnnotFile
{
public:
    static constexpr std::int32_t kVersion = 1;

    VyAnnotFile() = default;
    VyAnnotFile(const VyAnnotFile&) = delete;
    VyAnnotFile& operator=(const VyAnnotFile&) = delete;

    /** Creates or replaces the file at GetPath; false for an empty path, a file that cannot be
        written or a body that fails. */
    bool Write();
    /** False for an empty path or one that names nothing; raises the file-system error when the
        existence test fails for another reason. Otherwise the body's result. */
    bool Read();
    /** The version last read, 1 before. */
    std::int32_t GetVersion() const { return version_; }

    virtual bool WriteBody(VySerializer& out) = 0;
    virtual bool ReadBody(VySerializer& in) = 0;
    /** The side file's path; empty when the document has none. */
    virtual std::wstring GetPath() = 0;
    virtual ~VyAnnotFile() = default;

private:
    std::int32_t version_ = kVersion;
};
