/*
 * Keeps a flag and a MathML string for a page item, loaded on construction and written back on
 * destruction. Only the setters raise modified_, so an object used just for looking never rewrites
 * the record.
 */
#include "commonZi/VyZiMathData.h"

#include "common/VyLogger.h"
#include "commonZi/VyItemMathSerializer.h"

VyZiMathData::VyZiMathData(const ZiPageItem& item) : item_(item)
{
    VyItemMathSerializer in(item_.GetUIDRef(), VySerializer::kModeRead);
    if (in.IsValid())
        Read(in);
}

VyZiMathData::~VyZiMathData()
{
    if (!modified_)
        return;
    try {
        VyItemMathSerializer out(item_.GetUIDRef(), VySerializer::kModeWrite);
        Write(out);
    } catch (...) {
        LogErrorCString("storing the math record of page item {} failed", std::to_string(item_.GetUIDRef().GetUID()).c_str());
    }
}

void VyZiMathData::SetIsMath(bool value)
{
    if (isMath_ == value)
        return;
    isMath_ = value;
    modified_ = true;
}

void VyZiMathData::SetMathML(const std::string& value)
{
    // Comparing the content first keeps an equal string from causing a store; the flag and the
    // string change independently of each other.
    if (mathML_ == value)
        return;
    mathML_ = value;
    modified_ = true;
}

bool VyZiMathData::Read(VySerializer& in)
{
    std::int32_t version = 0;
    return in.ReadInt32(&version) && in.ReadBool(&isMath_) && in.ReadString(mathML_);
}

bool VyZiMathData::Write(VySerializer& out) const
{
    return out.WriteInt32(kVersion) && out.WriteBool(isMath_) && out.WriteString(mathML_);
}
