#pragma once
// The client-side object that stands for one server item, shared by every view that shows it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class SOBase;
class vys__array;

/**
    One reference-counted client object per server item. A new item holds one reference, its
    creator's. Whoever keeps an item retains it when storing it and releases it when dropping it;
    the last Release removes the item from the item cache and destroys it. Retain and Release may be
    called from any thread; the final releases of the kinds run on the main thread (the thumbnail
    worker hands its references back to it). Items live on the heap only. Not copyable.

    The kinds (ZelItemPage, ZelItemEi ...) are made by CreateFromServerObject, which keeps one live
    item per (kind, id) through ZelCacheItems. Every item keeps a deep copy of the server row it was
    last filled from.
*/
class ZelItem
{
public:
    /** One channel of an item, from one channel row: 0 id, 1 name, 2 flag, 3 and 4 two integers. */
    class Channel
    {
    public:
        explicit Channel(const vys__array& row);
        virtual ~Channel();

        int id = 0;
        std::wstring name;
        int flag = 0;
        int value3 = 0;
        int value4 = 0;
    };

    /** How many of an item's pages are in one page stage, from one row: 0 stage id, 1 page count. */
    class PageStageInfo
    {
    public:
        explicit PageStageInfo(const vys__array& row);
        virtual ~PageStageInfo();

        int stageId = 0;
        int pageCount = 0;
    };

    ZelItem(const ZelItem&) = delete;
    ZelItem& operator=(const ZelItem&) = delete;

    virtual const std::wstring& GetName() const;
    virtual std::wstring GetObservations() const;
    // The translated display name of the item's kind (GetKindNameForKind of its kind).
    virtual std::wstring GetKindName() const;
    virtual int GetId() const;
    virtual int GetKind() const;
    // The parent item with one reference added for the caller; null for kinds without one.
    virtual ZelItem* GetParent() const;
    virtual void Retain();
    // Drops one reference; dropping the last one removes the item from the cache and destroys it.
    virtual void Release();
    // Refills the item from a server object of its own kind; an object of another kind (element 0)
    // changes nothing.
    virtual void UpdateFromServerObject(const SOBase& object);
    // The id of the configuration unit the item belongs to; 0 for kinds without one.
    virtual int GetCEId() const;
    // The kind's entry of ItemKindNames, by reference ("Page", "Ei" ...).
    virtual const std::string& GetKindKey() const;

    const std::map<int, Channel>& GetChannels() const { return channels_; }
    // The copy of the auxiliary-data rows (each read through SOAuxData); null when there are none.
    const vys__array* GetAuxData() const { return auxData_.get(); }
    // Replaces the auxiliary data by a deep copy of `rows`, or by none for null.
    void SetAuxData(const vys__array* rows);
    // Rebuilds the channel map from the channel rows of `rows` (null: none); the first row of an id
    // wins.
    void SetChannels(const vys__array* rows);
    // The server object over the copy of the row the item was last filled from; null for an item
    // that was never filled.
    const SOBase* GetServerObject() const { return serverObject_.get(); }

    // Claims the busy flag without waiting: true when it was free. Later code takes it only through
    // ZelItemBusyClaim.
    bool TryLock();
    void Unlock();

    // id x 100 + kind in 64 bits, for logs. The cache is keyed by the pair (kind, id).
    long long GetCacheKey() const;
    // The current number of references (diagnostics and tests).
    int GetReferenceCount() const { return referenceCount_.load(std::memory_order_acquire); }
    // Counts the changes of items' data in place (an item filled again from the server): what was
    // in order at one count is still in order while the count stays.
    static std::uint64_t GetDataVersion();

    /**
        The live item of the object's (kind, id), refreshed from the object unless noRefresh is
        set, or a new item of the kind's class, which enters the cache. The caller owns one
        reference to the result. Null, and the cache untouched, for a kind without an item class
        (0, 10, 11, 15, 17, unknown codes). Main thread only.
    */
    static ZelItem* CreateFromServerObject(const SOBase& object, bool noRefresh);
    // The fixed display name of the kind's items; empty for function objects and for a kind
    // without an item class.
    static std::wstring GetKindNameForKind(int kind);
    // The item itself when it is a page; null otherwise. Adds no reference.
    static ZelItem* AsPage(ZelItem* item);

    // Retain, respectively Release, on every item in order.
    static void RetainAll(const std::vector<ZelItem*>& items);
    static void ReleaseAll(const std::vector<ZelItem*>& items);

protected:
    ZelItem();
    explicit ZelItem(int kind);
    // Removes the item's cache entry (when it is still its own), then frees the item.
    virtual ~ZelItem();

    // Called by UpdateFromServerObject with the kept copy of a row of the item's kind: the kind
    // overwrites its fields. The base class keeps id and nothing else.
    virtual void Fill(const vys__array& row);
    // The row the kind reads (the kept copy); valid during Fill and afterwards.
    const vys__array* GetRow() const;
    // Counts a change of the item's data in place (GetDataVersion).
    static void NoteDataChanged();

    std::wstring name_;
    std::wstring observations_;
    int id_ = 0;

private:
    friend class ZelCacheItems;
    // Adds a reference unless the count already reached 0 (an item on its way out).
    bool RetainIfAlive();

    int kind_ = 0;
    // The (kind, id) the cache stores the item under.
    std::pair<int, int> cacheKey_{0, 0};
    std::unique_ptr<vys__array> auxData_;
    std::unique_ptr<vys__array> serverRow_;
    std::unique_ptr<SOBase> serverObject_;
    std::map<int, Channel> channels_;
    std::atomic<int> referenceCount_{1};
    std::mutex busyMutex_;
    bool busy_ = false;
};
