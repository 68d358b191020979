#pragma once
// A content file waiting to be sent to the server, and its stored record.

#include "common/VySerializable.h"

#include <string>

/**
    One content file queued for upload: the server object's type and id, the file's path and the
    queue state (1 after construction, set by its owner). The stored record is a legacy number
    (written as 0), an ignored int, the path, the state, the type and the id. Records of old clients
    name the object by a legacy number instead; Read resolves it with the server (ResolveLegacyId).
    Main thread only; not copyable.
*/
class KelXMLContentFile : public VySerializable
{
public:
    KelXMLContentFile(int type, int id, std::wstring path);
    ~KelXMLContentFile() override = default;
    KelXMLContentFile(const KelXMLContentFile&) = delete;
    KelXMLContentFile& operator=(const KelXMLContentFile&) = delete;

    int GetType() const { return type_; }
    int GetObjectId() const { return id_; }
    const std::wstring& GetPath() const { return path_; }
    void SetPath(const std::wstring& path) { path_ = path; }
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }

    bool Write(VySerializer& out) const override;
    /** Reads what the record holds, then answers ResolveLegacyId with the legacy number read (0 when
        it could not be read). */
    bool Read(VySerializer& in) override;
    /** True when type and id are both set. Otherwise, for a non-zero legacy number, asks the server
        for the object (errors reported): true when the query succeeded, taking type and id from its
        first row when there is one. */
    bool ResolveLegacyId(int legacyNumber);

private:
    int type_;
    int id_;
    std::wstring path_;
    int state_ = 1;
};
