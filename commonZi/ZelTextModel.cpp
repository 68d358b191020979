/*
 * Gives a story and its table cells flow ids that are made on first request and kept in a record
 * on the text model. Each request builds a TextModelData, which reads the record at once, lets
 * EnsureFlowId supply a number where the stored one is 0, and writes the record back in its
 * destructor if something changed. New numbers come from a counter in the document, which moves on
 * with each one.
 */
#include "commonZi/ZelTextModel.h"

#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "common/VyLogger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyBlackBoxSerializer.h"
#include "host/database/IDataBase.h"

#include <algorithm>
#include <string>
#include <tuple>

bool ZelTextModel::TextModelData::GridAddressKey::operator<(const GridAddressKey& other) const
{
    return std::tie(table_, row_, column_) < std::tie(other.table_, other.row_, other.column_);
}

ZelTextModel::TextModelData::TextModelData(const hs::UIDRef& textModel) : target_(textModel)
{
    VyBlackBoxSerializer in(target_, VySerializer::kModeRead, IVyDataPersist::kDefaultIID);
    if (in.IsValid())
        Read(in);
}

ZelTextModel::TextModelData::~TextModelData()
{
    if (!modified_)
        return;
    // An exception leaving a destructor would end the program, so a failing write is logged
    // instead.
    try {
        VyBlackBoxSerializer out(target_, VySerializer::kModeWrite, IVyDataPersist::kDefaultIID);
        Write(out);
    } catch (...) {
        LogErrorCString("storing the text-flow record of story {} failed", std::to_string(target_.GetUID()).c_str());
    }
}

bool ZelTextModel::TextModelData::Read(VySerializer& in)
{
    std::int32_t version = 0;
    cells_.clear();
    std::uint32_t count = 0;
    if (!in.ReadInt32(&version) || !in.ReadInt32(&storyFlowId_) || !in.ReadUInt32(&count))
        return false;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint32_t table = 0;
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        std::int32_t id = 0;
        if (!in.ReadUInt32(&table) || !in.ReadUInt32(&row) || !in.ReadUInt32(&column) || !in.ReadInt32(&id))
            return false;
        // If the record holds the same cell twice, the later id stays.
        cells_.insert_or_assign(GridAddressKey(table, row, column), id);
    }
    return true;
}

bool ZelTextModel::TextModelData::Write(VySerializer& out) const
{
    // The order has to match Read: version, story id, entry count, then table, row, column and id
    // for each cell.
    if (!out.WriteInt32(kVersion) || !out.WriteInt32(storyFlowId_) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(cells_.size())))
        return false;
    return std::all_of(cells_.begin(), cells_.end(), [&out](const auto& entry) {
        return out.WriteUInt32(entry.first.GetTable()) && out.WriteUInt32(entry.first.GetRow()) &&
               out.WriteUInt32(entry.first.GetColumn()) && out.WriteInt32(entry.second);
    });
}

void ZelTextModel::TextModelData::SetStoryFlowId(std::int32_t id)
{
    // GetStoryFlowId calls this on every request; an unchanged id leaves the record unmodified and
    // saves the write.
    if (storyFlowId_ == id)
        return;
    storyFlowId_ = id;
    modified_ = true;
}

std::int32_t ZelTextModel::TextModelData::GetCellFlowId(const GridAddressKey& key) const
{
    const auto found = cells_.find(key);
    return found != cells_.end() ? found->second : 0;
}

void ZelTextModel::TextModelData::SetCellFlowId(const GridAddressKey& key, std::int32_t id)
{
    cells_.insert_or_assign(key, id);
    modified_ = true;
}

std::int32_t ZelTextModel::GetStoryFlowId()
{
    TextModelData data(textModel_);
    const std::int32_t id = EnsureFlowId(data.GetStoryFlowId());
    data.SetStoryFlowId(id);
    return id;
}

std::int32_t ZelTextModel::GetCellFlowId(hs::UID table, std::int32_t row, std::int32_t column)
{
    TextModelData data(textModel_);
    const TextModelData::GridAddressKey key(table, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    const std::int32_t stored = data.GetCellFlowId(key);
    const std::int32_t id = EnsureFlowId(stored);
    // SetCellFlowId marks the record modified even for an equal id, so the comparison is made
    // here.
    if (id != stored)
        data.SetCellFlowId(key, id);
    return id;
}

std::int32_t ZelTextModel::EnsureFlowId(std::int32_t id)
{
    if (id != 0)
        return id;
    hs::IDataBase* database = textModel_.GetDataBase();
    KelDocument document(database != nullptr ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef());
    if (!document.IsValid())
        return 1;
    // The counter holds the next id to give, and 0 means none was given yet. From 0 the id is 1
    // and the counter becomes max(0, 2) = 2; from 7 the id is 7 and the counter becomes 8.
    const std::int32_t last = document.GetLastTextFlowId();
    const std::int32_t next = last != 0 ? last : 1;
    document.SetLastTextFlowId(std::max(last, next + 1));
    return next;
}
