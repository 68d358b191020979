#pragma once
// The content tag of a box (frame), as the selection suites and panels hand it around.

#include <cstdint>
#include <string>

/**
    The tag of a frame: the server object kind (6 editorial item), the object's server id, the
    tag's node index and its name. Starts at 0 and empty. A plain value.
*/
class KelTagCajaInfo
{
public:
    KelTagCajaInfo() = default;
    virtual ~KelTagCajaInfo() = default;
    KelTagCajaInfo(const KelTagCajaInfo&) = default;
    KelTagCajaInfo& operator=(const KelTagCajaInfo&) = default;

    std::int32_t GetObjectType() const { return objectType_; }
    void SetObjectType(std::int32_t value) { objectType_ = value; }
    std::int32_t GetObjectId() const { return objectId_; }
    void SetObjectId(std::int32_t value) { objectId_ = value; }
    std::int32_t GetTagIndex() const { return tagIndex_; }
    void SetTagIndex(std::int32_t value) { tagIndex_ = value; }
    std::wstring GetTagName() const { return tagName_; }
    void SetTagName(const std::wstring& name) { tagName_ = name; }

private:
    std::int32_t objectType_ = 0;
    std::int32_t objectId_ = 0;
    std::int32_t tagIndex_ = 0;
    std::wstring tagName_;
};
