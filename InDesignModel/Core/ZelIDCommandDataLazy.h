#pragma once
// The payload of a command's lazy notification: where to find the command's data.

#include "host/base/UIDRef.h"
#include "host/notify/LazyNotificationData.h"

/**
    Carries only the number of a command's data in the document's IZelIDCommandsDataManager and
    that document. The host asks it once per delivery round for a copy (CreateDeliveryCopy), and
    that is where the command data's state is moved on: 1 (done) on the first round, then 2 (undone)
    for a round after an undo and 3 (redone) for one after a redo. The handler of the notification
    reads the state from the data. Main thread only; not copyable.
*/
class ZelIDCommandDataLazy final : public hs::LazyNotificationData
{
public:
    /** The protocol of the lazy broadcast that carries this data (also an implementation ID). */
    static constexpr hs::ProtocolID kProtocol{0xC1A3B};

    ZelIDCommandDataLazy(const hs::UIDRef& document, hs::int32 number) : document_(document), number_(number) {}

    void Prepare() override {}
    /** A copy with the same document and number, after setting the data's state; null when the
        document has no command-data manager. Lets no exception out (logged, null answered). */
    hs::LazyNotificationData* CreateDeliveryCopy(hs::bool16 isUndo) override;
    void Delivered() override {}
    hs::bool16 CanMerge(const hs::LazyNotificationData*) const override { return hs::kFalse; }
    ~ZelIDCommandDataLazy() override = default;
    void Reset() override {}

    const hs::UIDRef& GetDocument() const { return document_; }
    hs::int32 GetNumber() const { return number_; }

private:
    hs::UIDRef document_;
    hs::int32 number_;
};
