#pragma once
// The content tag of a text selection, as the selection suites and panels hand it around.

#include <cstdint>
#include <string>

/**
    The tag of a text selection: its name, whether the selection carries one or several tags, and
    the tag's node, object type and object id. Starts empty, false and 0. A plain value.
*/
class KelTagInfo
{
public:
    KelTagInfo() = default;
    virtual ~KelTagInfo() = default;
    KelTagInfo(const KelTagInfo&) = default;
    KelTagInfo& operator=(const KelTagInfo&) = default;

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    bool HasTag() const { return hasTag_; }
    void SetHasTag(bool value) { hasTag_ = value; }
    bool HasMultipleTags() const { return hasMultipleTags_; }
    void SetHasMultipleTags(bool value) { hasMultipleTags_ = value; }
    std::int32_t GetIndex() const { return index_; }
    void SetIndex(std::int32_t value) { index_ = value; }
    std::int32_t GetObjectType() const { return objectType_; }
    void SetObjectType(std::int32_t value) { objectType_ = value; }
    std::int32_t GetObjectId() const { return objectId_; }
    void SetObjectId(std::int32_t value) { objectId_ = value; }

    /** The diagnostic dump: one "Key: value" line per field, flags as 0 or 1, a blank line after. */
    std::wstring GetDebugText() const;

private:
    std::wstring name_;
    bool hasTag_ = false;
    bool hasMultipleTags_ = false;
    std::int32_t index_ = 0;
    std::int32_t objectType_ = 0;
    std::int32_t objectId_ = 0;
};
