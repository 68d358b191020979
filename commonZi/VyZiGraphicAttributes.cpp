/*
 * Loads a set of name and value strings from a page item's black-box block and stores it again.
 * The local serializer ties the block to its own lifetime: built for reading it adopts the stored
 * block, and built for writing it stores the block when destroyed. An item without a valid block
 * leaves the set empty.
 */
#include "commonZi/VyZiGraphicAttributes.h"

#include "common/VyLogger.h"
#include "commonZi/VyRecordSerializer.h"

namespace
{

constexpr const char* kGraphicAttributesWhere = "a frame's kept graphic attributes";
constexpr hs::int32 kTag = 1;
// A count past this is no record of ours.
constexpr std::int32_t kMostAttributes = 4096;

// The record's block in the item's black-box data.
class Serializer final : public VyRecordSerializer
{
public:
    Serializer(const hs::UIDRef& target, int mode) : VyRecordSerializer(target, mode)
    {
        if (mode == kModeRead)
            Adopt(LoadBlackBox(target, VyZiGraphicAttributes::kKey));
    }
    ~Serializer() override
    {
        // A serializer opened for reading must not store, or merely loading the attributes would
        // change the item.
        if (GetMode() != kModeRead)
            StoreBlackBox(VyZiGraphicAttributes::kKey, kTag, kGraphicAttributesWhere);
    }
};

}  // namespace

VyZiGraphicAttributes::VyZiGraphicAttributes(const ZiPageItem& item) : item_(item)
{
    Serializer in(item_.GetUIDRef(), VySerializer::kModeRead);
    if (in.IsValid())
        Read(in);
}

VyZiGraphicAttributes::~VyZiGraphicAttributes()
{
    if (!modified_)
        return;
    try {
        Serializer out(item_.GetUIDRef(), VySerializer::kModeWrite);
        Write(out);
    } catch (...) {
        LogErrorCString("storing the kept graphic attributes of page item {} failed",
                        std::to_string(item_.GetUIDRef().GetUID()).c_str());
    }
}

void VyZiGraphicAttributes::SetAttributes(const std::map<std::wstring, std::wstring>& attributes)
{
    if (attributes_ == attributes)
        return;
    attributes_ = attributes;
    modified_ = true;
}

bool VyZiGraphicAttributes::Read(VySerializer& in)
{
    std::int32_t version = 0;
    std::int32_t count = 0;
    // The count is checked before the loop trusts it; a count of 2 means four strings follow, name
    // before value.
    if (!in.ReadInt32(&version) || !in.ReadInt32(&count) || count < 0 || count > kMostAttributes)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::wstring name;
        std::wstring value;
        if (!in.ReadWString(name) || !in.ReadWString(value))
            return false;
        // If a name occurs twice in the block, the later value wins.
        attributes_[name] = value;
    }
    return true;
}

bool VyZiGraphicAttributes::Write(VySerializer& out) const
{
    if (!out.WriteInt32(kVersion) || !out.WriteInt32(static_cast<std::int32_t>(attributes_.size())))
        return false;
    // The map iterates in name order, so equal sets are written in the same sequence.
    for (const auto& [name, value] : attributes_) {
        if (!out.WriteWString(name) || !out.WriteWString(value))
            return false;
    }
    return true;
}
