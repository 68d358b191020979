#pragma once
// The system's math record on a page item: whether it holds a formula, and its MathML.

#include "common/VySerializable.h"
#include "commonZi/ZiPageItem.h"

#include <cstdint>
#include <string>

/**
    A page item's VyZiMathData record (version 1, key 0xC1A14, older 0xC1A13): read by the
    constructor, stored by the destructor when a setter changed a value. There is no removal: once
    stored, the record is only overwritten. Not copyable; main thread only.
*/
class VyZiMathData final : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 1;

    explicit VyZiMathData(const ZiPageItem& item);
    ~VyZiMathData() override;
    VyZiMathData(const VyZiMathData&) = delete;
    VyZiMathData& operator=(const VyZiMathData&) = delete;

    bool Write(VySerializer& out) const override;
    /** The version is read but not checked. */
    bool Read(VySerializer& in) override;

    bool IsMath() const { return isMath_; }
    void SetIsMath(bool value);
    /** UTF-8 MathML. */
    const std::string& GetMathML() const { return mathML_; }
    void SetMathML(const std::string& value);

private:
    ZiPageItem item_;
    bool modified_ = false;
    bool isMath_ = false;
    std::string mathML_;
};
