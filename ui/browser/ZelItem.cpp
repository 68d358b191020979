/*
 * Turns server rows into items that are shared through a cache and kept alive by a reference
 * count. CreateFromServerObject looks an object up by id and kind first: a known item is updated
 * in place, an unknown one is built by its kind and added to the cache. An update copies the row,
 * rebuilds the server object from that copy and lets Fill read the fields. Changes to filled items
 * advance one data version common to all items. The last Release takes the item out of the cache
 * and deletes it, while the busy flag behind TryLock is independent of that lifetime.
 */
#include "ui/browser/ZelItem.h"

#include <atomic>
#include <cassert>

#include "common/ItemKindNames.h"
#include "common/VyTranslations.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "ui/browser/ZelCacheItems.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelItemDepartment.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/ZelItemInstanceGroup.h"
#include "ui/browser/ZelItemLibrary.h"
#include "ui/browser/ZelItemObjFunc.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/ZelItemPubInstance.h"
#include "ui/browser/ZelItemPublication.h"
#include "ui/browser/ZelItemPublicity.h"
#include "ui/browser/ZelItemSketch.h"
#include "ui/browser/ZelItemTask.h"
#include "ui/browser/ZelItemUser.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItem::Channel::Channel(const vys__array& row)
    : id(row.GetInt(0)), name(row.GetString(1)), flag(row.GetBool(2) ? 1 : 0), value3(row.GetInt(3)),
      value4(row.GetInt(4))
{
}

ZelItem::Channel::~Channel() = default;

ZelItem::PageStageInfo::PageStageInfo(const vys__array& row)
    : stageId(row.GetInt(0)), pageCount(row.GetInt(1))
{
}

ZelItem::PageStageInfo::~PageStageInfo() = default;

ZelItem::ZelItem() = default;

ZelItem::ZelItem(int kind) : kind_(kind) {}

// Release has already removed the item from the cache by this point; the call here covers an item
// that is deleted directly.
ZelItem::~ZelItem()
{
    ZelCacheItems::GetInstance().Remove(this);
}

const std::wstring& ZelItem::GetName() const
{
    return name_;
}

std::wstring ZelItem::GetObservations() const
{
    return observations_;
}

std::wstring ZelItem::GetKindName() const
{
    return GetKindNameForKind(kind_);
}

int ZelItem::GetId() const
{
    return id_;
}

int ZelItem::GetKind() const
{
    return kind_;
}

ZelItem* ZelItem::GetParent() const
{
    return nullptr;
}

// The caller must already know the item to be alive, which is why relaxed order is enough. Whoever
// only has a pointer that may be dying needs RetainIfAlive.
void ZelItem::Retain()
{
    referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

bool ZelItem::RetainIfAlive()
{
    int count = referenceCount_.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the loop tries again with the fresh value and ends once
    // it is 0. A count of 0 is never raised, so an item whose deletion has begun cannot be
    // revived.
    while (count > 0)
        if (referenceCount_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            return true;
    return false;
}

void ZelItem::Release()
{
    // The previous value decides: 2 leaves the item alive, 1 means this was the last reference.
    // The acquire and release order makes the writes of other holders visible to the thread that
    // deletes.
    const int before = referenceCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "item released more often than retained");
    if (before == 1) {
        // Removal comes before the delete so that the item leaves the cache while it is still
        // whole, not after the derived destructors have run.
        ZelCacheItems::GetInstance().Remove(this);
        delete this;
    }
}

void ZelItem::UpdateFromServerObject(const SOBase& object)
{
    const vys__array* row = object.GetRow();
    // Column 0 holds the kind. A row of another kind is ignored and the item keeps its former
    // data.
    if (row == nullptr || row->GetInt(0) != kind_)
        return;
    // A new item's first fill changes no list's order: no list holds it yet.
    if (serverRow_ != nullptr)
        NoteDataChanged();
    // The item owns a copy, so the caller's object may go away afterwards. The server object and
    // Fill both work from this copy, which therefore has to be stored first.
    serverRow_.reset(static_cast<vys__array*>(row->Clone(nullptr)));
    serverObject_ = SOBase::CreateFromRow(serverRow_.get());
    Fill(*serverRow_);
}

namespace {

// One counter serves all items: comparing a remembered value with the current one tells that some
// item changed, but not which.
std::atomic<std::uint64_t> gItemDataVersion{0};

} // namespace

std::uint64_t ZelItem::GetDataVersion()
{
    return gItemDataVersion.load(std::memory_order_acquire);
}

void ZelItem::NoteDataChanged()
{
    gItemDataVersion.fetch_add(1, std::memory_order_acq_rel);
}

void ZelItem::Fill(const vys__array& row)
{
    id_ = row.GetInt(1);
}

const vys__array* ZelItem::GetRow() const
{
    return serverRow_.get();
}

int ZelItem::GetCEId() const
{
    return 0;
}

const std::string& ZelItem::GetKindKey() const
{
    return ItemKindNames.at(kind_);
}

// Keeps its own copy, so the caller retains ownership of the rows; null drops the data held so
// far.
void ZelItem::SetAuxData(const vys__array* rows)
{
    auxData_.reset(rows != nullptr ? static_cast<vys__array*>(rows->Clone(nullptr)) : nullptr);
}

void ZelItem::SetChannels(const vys__array* rows)
{
    channels_.clear();
    if (rows == nullptr)
        return;
    for (int i = 0; i < rows->__sizeitem; ++i)
        if (const vys__array* row = rows->GetArray(i))
            channels_.try_emplace(row->GetInt(0), *row);
}

// The mutex guards only the flag and is released on return; the flag itself marks the item as busy
// until Unlock. It never waits and is not recursive: a second call from the same thread gives
// false too.
bool ZelItem::TryLock()
{
    std::lock_guard lock(busyMutex_);
    if (busy_)
        return false;
    busy_ = true;
    return true;
}

void ZelItem::Unlock()
{
    std::lock_guard lock(busyMutex_);
    busy_ = false;
}

long long ZelItem::GetCacheKey() const
{
    // The id is widened before multiplying so that a large one does not overflow int. Id 12 of
    // kind 7 gives 1207; keys stay distinct as long as kinds lie between 0 and 99.
    return static_cast<long long>(GetId()) * 100 + GetKind();
}

namespace {

ZelItem* NewItemOfKind(int kind, const SOBase& object)
{
    switch (kind) {
    case 1: return new ZelItemPublication(object);
    case 2: return new ZelItemInstanceGroup(object);
    case 3: return new ZelItemPubInstance(object);
    case 4: return new ZelItemObjFunc(object);
    case 5: return new ZelItemPage(object);
    case 6: return new ZelItemEi(object);
    case 7: return new ZelItemDocument(object);
    case 8: return new ZelItemLibrary(object);
    case 9: return new ZelItemPublicity(object);
    case 12: return new ZelItemTask(object);
    case 13: return new ZelItemUser(object);
    case 14: return new ZelItemDepartment(object);
    case 16: return new ZelItemBinary(object);
    case 18: return new ZelItemSketch(object);
    default: return nullptr;
    }
}

} // namespace

// Returns null for a kind that NewItemOfKind does not build, such as 10, and then adds nothing to
// the cache. With noRefresh set, a cached item is returned with its present data even if the
// object is newer.
ZelItem* ZelItem::CreateFromServerObject(const SOBase& object, bool noRefresh)
{
    const int kind = object.GetIntField0();
    const int id = object.GetIntField1();
    if (ZelItem* found = ZelCacheItems::GetInstance().Find(id, kind)) {
        if (!noRefresh)
            found->UpdateFromServerObject(object);
        return found;
    }
    ZelItem* item = NewItemOfKind(kind, object);
    if (item != nullptr)
        ZelCacheItems::GetInstance().Add(item);
    return item;
}

std::wstring ZelItem::GetKindNameForKind(int kind)
{
    static const std::map<int, const wchar_t*> names = {
        {1, L"Publication"}, {2, L"Instance group"}, {3, L"Publication instance"},
        {5, L"Page"},        {6, L"Information entity"}, {7, L"Document"},
        {8, L"Library"},     {9, L"Advertisement"},  {12, L"Task"},
        {13, L"User"},       {14, L"Department"},    {16, L"Binaries"},
        {18, L"Sketch"},
    };
    // A kind without an entry gives an empty string; that includes 4, although items of that kind
    // are created. The table holds untranslated text, and translation happens on each call.
    const auto found = names.find(kind);
    return found != names.end() ? Translate(found->second) : std::wstring();
}

ZelItem* ZelItem::AsPage(ZelItem* item)
{
    return item != nullptr && item->GetKind() == 5 ? item : nullptr;
}

// Entries must not be null. An item listed twice is counted twice, which ReleaseAll on the same
// list balances.
void ZelItem::RetainAll(const std::vector<ZelItem*>& items)
{
    for (ZelItem* item : items)
        item->Retain();
}

void ZelItem::ReleaseAll(const std::vector<ZelItem*>& items)
{
    // This may delete the item, so the pointers in the list must not be used afterwards unless
    // another reference is held.
    for (ZelItem* item : items)
        item->Release();
}
