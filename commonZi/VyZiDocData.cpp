/*
 * Holds a document's record in memory and moves it to and from storage as one versioned sequence
 * of fields. The constructor loads it, changes raise modified_, and Save, which the destructor
 * calls once more, writes only while that flag is set. Wrappers obtain the record through Acquire
 * and must pair that with Release, since the last reference deletes it. Entries live in entries_,
 * and byExtraId_ is a second index that has to change in step with them. Once DocumentClosing has
 * detached the record, it stores nothing.
 */
#include "commonZi/VyZiDocData.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyLogger.h"
#include "commonZi/VyDocBlackBoxSerializer.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

namespace
{

hs::InterfacePtr<IZelModelUtils> QueryModelUtils()
{
    return hs::InterfacePtr<IZelModelUtils>(QuerySessionModelUtils());
}

} // namespace

VyZiDocData::VyZiDocData(const hs::UIDRef& document) : document_(document)
{
    // Zeroes the fields first, because an absent record, or one that ends early, leaves the fields
    // it does not reach untouched.
    Init();
    VyDocBlackBoxSerializer in(document_, VySerializer::kModeRead, kTag, kKey);
    if (in.IsValid())
        Read(in);
}

VyZiDocData::~VyZiDocData()
{
    if (removed_ || detached_)
        return;
    try {
        Save();
    } catch (...) {
        LogErrorCString("storing the record of document {} failed", std::to_string(document_.GetUID()).c_str());
    }
}

VyZiDocData* VyZiDocData::Acquire(const hs::UIDRef& document)
{
    hs::InterfacePtr<IZelModelUtils> utils = QueryModelUtils();
    return utils ? utils->GetDocData(document) : nullptr;
}

void VyZiDocData::Release()
{
    if (--references_ > 0)
        return;
    // A detached record left the registry when its document closed; the key may be another
    // document's by now.
    if (!detached_) {
        // The record leaves the registry before it is deleted, so a later Acquire is not given a
        // freed object.
        if (hs::InterfacePtr<IZelModelUtils> utils = QueryModelUtils(); utils)
            utils->RemoveDocData(RegistryKey(document_));
    }
    delete this;
}

void VyZiDocData::DocumentClosing(const hs::UIDRef& document)
{
    hs::InterfacePtr<IZelModelUtils> utils = QueryModelUtils();
    if (!utils || document.GetDataBase() == nullptr)
        return;
    // This call adds a reference, just as it does for Acquire. The Release at the end gives it
    // back, and deletes the record if nobody else holds one.
    VyZiDocData* record = utils->GetDocData(document);
    if (record == nullptr)
        return;
    utils->RemoveDocData(RegistryKey(document));
    // Set before Release, which would otherwise go to the registry a second time. Remaining
    // holders keep a usable object whose Save does nothing.
    record->detached_ = true;
    record->modified_ = false;
    record->Release();
}

void VyZiDocData::Init()
{
    documentId_ = 0;
    documentType_ = 0;
    readOnly_ = false;
    lastBoxId_ = 0;
    for (bool& flag : keptFlags_)
        flag = false;
    versionNumber_ = 0;
    docInfo19_ = 0;
    docInfo20_ = 0;
    styleFileName_.clear();
    syncValue_ = 0;
    lastTextFlowId_ = 0;
    binaryEiLink_ = 0;
}

void VyZiDocData::Save()
{
    if (!modified_ || detached_)
        return;
    {
        // The serialiser stores in its destructor, so the inner block makes the store happen
        // before the modified flag is cleared.
        VyDocBlackBoxSerializer out(document_, VySerializer::kModeWrite, kTag, kKey);
        Write(out);
    }
    modified_ = false;
}

void VyZiDocData::RemoveData()
{
    if (detached_)
        return;
    // Opened for reading because a serialiser in write mode stores on destruction and would put a
    // block back after the removal.
    VyDocBlackBoxSerializer(document_, VySerializer::kModeRead, kTag, kKey).RemoveData();
    removed_ = true;
}

bool VyZiDocData::ReadEntries(VySerializer& in)
{
    ClearEiInfos();
    std::uint32_t count = 0;
    if (!in.ReadUInt32(&count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<VyDocEiInfo>();
        if (!entry->Read(in))
            break;
        const std::int32_t id = entry->GetId();
        // If id 5 comes first with extra id 10 and again with 20, the old pair must go, or a
        // search for 10 would still lead to entry 5.
        if (const auto earlier = entries_.find(id); earlier != entries_.end())
            Unindex(*earlier->second);
        // Has to precede the move, which leaves entry null.
        Index(*entry);
        entries_[id] = std::move(entry);
    }
    return true;
}

bool VyZiDocData::ReadDroppedList(VySerializer& in)
{
    std::int32_t count = 0;
    if (!in.ReadInt32(&count))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        std::wstring text;
        // The values are thrown away, but they must be read in this order to reach the fields
        // behind the list.
        if (!(in.ReadInt32(&number) && in.ReadWString(text) && in.ReadInt32(&number) && in.ReadInt32(&number)))
            break;
    }
    return true;
}

bool VyZiDocData::Read(VySerializer& in)
{
    // Versions below 6 do not carry this field, so without the reset a repeated Read would keep
    // the earlier value.
    binaryEiLink_ = 0;
    std::int32_t version = 0;
    if (!(in.ReadInt32(&version) && in.ReadInt32(&documentId_) && in.ReadInt32(&documentType_) &&
          in.ReadBool(&readOnly_) && in.ReadInt32(&lastBoxId_) && in.ReadBool(&keptFlags_[0]) &&
          in.ReadBool(&keptFlags_[1]) && in.ReadBool(&keptFlags_[2]) && in.ReadBool(&keptFlags_[3]) &&
          in.ReadInt32(&versionNumber_)))
        return false;
    // A stored 9 is handled as 7, so the tests below pick the current layout.
    if (version > kVersion)
        version = kVersion;
    if (!ReadEntries(in))
        return false;
    // The entries had to be read even for version 1, to get to the fields that follow them.
    if (version == 1)
        ClearEiInfos();
    // Version 2 has none of the three optional parts, version 5 has the text-flow id and the
    // dropped list, version 6 has all three, and version 7 has the text-flow id and the link.
    return in.ReadInt32(&docInfo19_) && in.ReadInt32(&docInfo20_) && in.ReadWString(styleFileName_) &&
           in.ReadInt32(&syncValue_) && (version < 3 || in.ReadInt32(&lastTextFlowId_)) &&
           (version < 4 || version > 6 || ReadDroppedList(in)) && (version < 6 || in.ReadInt32(&binaryEiLink_));
}

bool VyZiDocData::Write(VySerializer& out) const
{
    // Fields go out in exactly the order in which Read takes them for version 7; a new or moved
    // field needs a new version and a matching test there.
    if (!(out.WriteInt32(kVersion) && out.WriteInt32(documentId_) && out.WriteInt32(documentType_) &&
          out.WriteBool(readOnly_) && out.WriteInt32(lastBoxId_) && out.WriteBool(keptFlags_[0]) &&
          out.WriteBool(keptFlags_[1]) && out.WriteBool(keptFlags_[2]) && out.WriteBool(keptFlags_[3]) &&
          out.WriteInt32(versionNumber_) && out.WriteInt32(static_cast<std::int32_t>(entries_.size()))))
        return false;
    for (const auto& [id, entry] : entries_) {
        if (!entry->Write(out))
            break;
    }
    return out.WriteInt32(docInfo19_) && out.WriteInt32(docInfo20_) && out.WriteWString(styleFileName_) &&
           out.WriteInt32(syncValue_) && out.WriteInt32(lastTextFlowId_) && out.WriteInt32(binaryEiLink_);
}

void VyZiDocData::SetStyleFileName(const std::wstring& value)
{
    styleFileName_ = value;
    modified_ = true;
}

VyDocEiInfo* VyZiDocData::FindEiInfo(std::int32_t eiId) const
{
    const auto entry = entries_.find(eiId);
    return entry == entries_.end() ? nullptr : entry->second.get();
}

VyDocEiInfo* VyZiDocData::FindEiInfoByExtraId(std::int32_t extraEiId) const
{
    const auto ids = byExtraId_.find(extraEiId);
    // The ids are kept sorted, so with entries 4 and 9 under the same extra id the result is entry
    // 4.
    return ids == byExtraId_.end() || ids->second.empty() ? nullptr : FindEiInfo(*ids->second.begin());
}

void VyZiDocData::Index(const VyDocEiInfo& entry)
{
    byExtraId_[entry.GetExtraEiId()].insert(entry.GetId());
}

void VyZiDocData::Unindex(const VyDocEiInfo& entry)
{
    const auto ids = byExtraId_.find(entry.GetExtraEiId());
    if (ids == byExtraId_.end())
        return;
    ids->second.erase(entry.GetId());
    // An emptied set is dropped so that the index holds no extra ids without entries.
    if (ids->second.empty())
        byExtraId_.erase(ids);
}

void VyZiDocData::SetEiInfo(const VyDocEiInfo& info)
{
    // The lookup creates an empty slot for an unknown id, which the else branch fills.
    std::unique_ptr<VyDocEiInfo>& entry = entries_[info.GetId()];
    if (entry) {
        // Must run before the assignment, which overwrites the extra id that the index entry is
        // found by.
        Unindex(*entry);
        *entry = info;
    } else {
        entry = std::make_unique<VyDocEiInfo>(info);
    }
    Index(*entry);
    modified_ = true;
}

void VyZiDocData::RemoveEiInfo(std::int32_t eiId)
{
    const auto entry = entries_.find(eiId);
    if (entry == entries_.end())
        return;
    // Reads the entry's ids, so it comes before the erase that destroys it.
    Unindex(*entry->second);
    entries_.erase(entry);
    modified_ = true;
}

void VyZiDocData::ClearEiInfosModified()
{
    ClearEiInfos();
    modified_ = true;
}

void VyZiDocData::ResetEiLayoutMarks()
{
    for (const auto& [id, entry] : entries_) {
        // Compared unsigned: negative types lose their page too.
        if (static_cast<std::uint32_t>(entry->GetEiType()) > 1)
            entry->SetPageId(0);
        entry->SetInLayout(false);
    }
    modified_ = true;
}

void VyZiDocData::GetEiIds(std::set<std::int32_t>& ids) const
{
    // Ids are added to whatever the set already holds, here and in the queries below; a caller
    // wanting only these results passes an empty set.
    for (const auto& [id, entry] : entries_)
        ids.insert(id);
}

void VyZiDocData::GetLayoutCheckedOutEis(std::set<std::int32_t>& ids) const
{
    for (const auto& [id, entry] : entries_) {
        if (entry->IsLayoutCheckedOut())
            ids.insert(id);
    }
}

void VyZiDocData::GetContentCheckedOutEis(std::set<std::int32_t>& ids) const
{
    for (const auto& [id, entry] : entries_) {
        if (entry->IsContentCheckedOut())
            ids.insert(id);
    }
}

void VyZiDocData::GetFullyCheckedOutEis(std::set<std::int32_t>& ids) const
{
    for (const auto& [id, entry] : entries_) {
        if (entry->IsLayoutCheckedOut() && entry->IsContentCheckedOut())
            ids.insert(id);
    }
}

int VyZiDocData::CountCheckedOutEis() const
{
    int count = 0;
    for (const auto& [id, entry] : entries_) {
        // An EI with both marks set counts once.
        if (entry->IsLayoutCheckedOut() || entry->IsContentCheckedOut())
            ++count;
    }
    return count;
}

void VyZiDocData::GetEisOnPages(const std::set<std::int32_t>& pageIds, std::set<std::int32_t>& ids,
                                bool onlyCheckedOut) const
{
    for (const auto& [id, entry] : entries_) {
        if (pageIds.count(entry->GetPageId()) == 0)
            continue;
        // With the filter on, one mark is enough to stay in; with it off, the page alone decides.
        if (onlyCheckedOut && !entry->IsLayoutCheckedOut() && !entry->IsContentCheckedOut())
            continue;
        ids.insert(id);
    }
}
