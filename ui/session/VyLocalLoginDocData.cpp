/*
 * Loads a document's user and password pairs on construction and stores them on destruction if
 * they were replaced. SetPairs alone sets modified_, so an object that was only read never writes
 * to the document.
 */
#include "ui/session/VyLocalLoginDocData.h"

#include "common/VyLogger.h"
#include "commonZi/VyDocBlackBoxSerializer.h"

#include <cstdint>
#include <utility>

VyLocalLoginDocData::VyLocalLoginDocData(const hs::UIDRef& document) : document_(document)
{
    // Without a valid record the pairs stay empty and unmodified.
    VyDocBlackBoxSerializer in(document_, VySerializer::kModeRead, kVersion, kBlackBoxKey);
    if (in.IsValid())
        Read(in);
}

VyLocalLoginDocData::~VyLocalLoginDocData()
{
    if (!modified_)
        return;
    modified_ = false;
    // An exception leaving a destructor would end the program, so every failure stops here as a
    // log line.
    try {
        VyDocBlackBoxSerializer out(document_, VySerializer::kModeWrite, kVersion, kBlackBoxKey);
        if (!Write(out))
            VyLogger::GetInstance().Log(VyLogLevel::kError, "local login record: the users could not be written to the document");
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "local login record: storing the users in the document failed");
    }
}

void VyLocalLoginDocData::CopyPairsTo(Pairs& target) const
{
    for (const auto& [name, password] : pairs_)
        target[name] = password;
}

void VyLocalLoginDocData::SetPairs(Pairs pairs)
{
    pairs_ = std::move(pairs);
    modified_ = true;
}

bool VyLocalLoginDocData::Write(VySerializer& out) const
{
    if (!out.WriteUInt32(static_cast<std::uint32_t>(pairs_.size())))
        return false;
    for (const auto& [name, password] : pairs_) {
        if (!out.WriteWString(name) || !out.WriteWString(password))
            return false;
    }
    return true;
}

bool VyLocalLoginDocData::Read(VySerializer& in)
{
    std::int32_t count = 0;
    if (!in.ReadInt32(&count))
        return false;
    for (std::int32_t entry = 0; entry < count; ++entry) {
        std::wstring name;
        std::wstring password;
        // Both strings go into locals first, so a half-read entry is never stored: with a count of
        // 3 and data ending inside the second entry, one pair is kept and the result is true.
        if (!in.ReadWString(name) || !in.ReadWString(password))
            break;
        pairs_[std::move(name)] = std::move(password);
    }
    return true;
}
