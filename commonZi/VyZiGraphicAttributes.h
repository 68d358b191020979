#pragma once
// What a frame keeps of its content graphic that this program does not read: a newer server's attributes.

#include "common/VySerializable.h"
#include "commonZi/ZiPageItem.h"

#include <cstdint>
#include <map>
#include <string>

/**
    A page item's kept graphic attributes (version 1, black-box key 0xC1A16): the attributes of the
    "GRAPHIC" element its content placed that no reader or writer of this program knows, so that
    the element the story walker writes for the frame carries them again. Read by the constructor,
    stored by the destructor when SetAttributes changed them; an empty set removes nothing and is
    stored as such. Stored form: version int32, count int32, then each name and value as wide
    strings. Not copyable; main thread only.
*/
class VyZiGraphicAttributes final : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::uint32_t kKey = 0xC1A16;

    explicit VyZiGraphicAttributes(const ZiPageItem& item);
    ~VyZiGraphicAttributes() override;
    VyZiGraphicAttributes(const VyZiGraphicAttributes&) = delete;
    VyZiGraphicAttributes& operator=(const VyZiGraphicAttributes&) = delete;

    bool Write(VySerializer& out) const override;
    /** Stops at the first read that fails, keeping what was read. */
    bool Read(VySerializer& in) override;

    const std::map<std::wstring, std::wstring>& GetAttributes() const { return attributes_; }
    void SetAttributes(const std::map<std::wstring, std::wstring>& attributes);

private:
    ZiPageItem item_;
    bool modified_ = false;
    std::map<std::wstring, std::wstring> attributes_;
};
