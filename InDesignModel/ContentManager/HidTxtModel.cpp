/*
 * Ties a hidden-text object to a story in three places: the owned-item strand holds its UID at the
 * anchor's index, the story's register lists its dictionary, and a story thread holds its
 * characters. InsertIntoStory sets them up in that order and RemoveFromStory takes them down in
 * reverse. The text model is found through the object's IOwnedItem, so the thread lookups rely on
 * the story link set during insertion. The in-story flag is a separate record of the state, and
 * the only value streamed.
 */
#include "InDesignModel/ContentManager/HidTxtModel.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/ContentManager/HidTxtStoryAccess.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/base/WideString.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/text/IOwnedItem.h"
#include "host/text/ITextStoryThreadDict.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HidTxtModel, kHidTxtModelImpl);

HidTxtModel::HidTxtModel(hs::IPMUnknown* boss) : CPMUnknown(boss), db_(hs::GetDataBase(boss)) {}

hs::ITextModel* HidTxtModel::QueryTextModel() const
{
    return GuardEntryPoint<hs::ITextModel*>("hidden text QueryTextModel", nullptr, [&]() -> hs::ITextModel* {
        const hs::InterfacePtr<hs::IOwnedItem> owned(this, hs::IID_IOWNEDITEM);
        return owned ? owned->QueryTextModel() : nullptr;
    });
}

hs::bool16 HidTxtModel::GetAnchorRange(hs::int32* start, hs::int32* length) const
{
    return GuardEntryPoint<hs::bool16>("hidden text GetAnchorRange", hs::kFalse, [&]() -> hs::bool16 {
        const hs::InterfacePtr<hs::ITextStoryThreadDict> dictionary(this, hs::IID_ITEXTSTORYTHREADDICT);
        if (!dictionary)
            return hs::kFalse;
        hs::bool16 found = hs::kFalse;
        // The found flag, not the range, tells whether there is an anchor: start and length are
        // written even when it is false. Either pointer may be null, and without a dictionary
        // neither is written.
        const hs::RangeData range = dictionary->GetAnchorTextRange(&found);
        if (start)
            *start = range.Start();
        if (length)
            *length = range.Length();
        return found;
    });
}

hs::bool16 HidTxtModel::GetThreadSpan(hs::int32* start, hs::int32* length) const
{
    return GuardEntryPoint<hs::bool16>("hidden text GetThreadSpan", hs::kFalse, [&]() -> hs::bool16 {
        const hs::InterfacePtr<hs::ITextModel> model(QueryTextModel());
        // These values reach the caller when there is no text model; HidTxtModelModifyTextCmd
        // tests for both the -1 and a length below 1.
        hs::int32 spanStart = -1;
        hs::int32 spanLength = 0;
        // The thread is looked up by the object's own UID and 0, the same pair that
        // DoInsertIntoStory passes to InsertStoryThread.
        const hs::bool16 found = model && model->GetStoryThreadSpan(GetUIDRef().GetUID(), 0, &spanStart, &spanLength);
        if (start)
            *start = spanStart;
        if (length)
            *length = spanLength;
        return found ? hs::kTrue : hs::kFalse;
    });
}

hs::ErrorCode HidTxtModel::InsertIntoStory(hs::UID story, hs::int32 index)
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text InsertIntoStory", hs::kFailure,
                                          [&] { return DoInsertIntoStory(story, index); });
}

hs::ErrorCode HidTxtModel::DoInsertIntoStory(hs::UID story, hs::int32 index)
{
    // The story is given as a bare UID and looked up in db_, so it must live in the same database
    // as this object.
    const hs::InterfacePtr<hs::ITextModel> model(hs::UIDRef(db_, story), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned = hidtxt::OwnedItemStrandOf(model.get());
    if (!owned)
        return hs::kFailure;
    const hs::UID self = GetUIDRef().GetUID();
    // Expects the anchor character to stand at index already; HidTxtModelCreateCmd inserts it
    // before it calls InsertIntoStory.
    owned->SetOwnedUID(index, self, kHidTxtBoss);
    // The stand-in's record does not link the item to its story; the owned item needs the link to
    // find its text model.
    if (const hs::InterfacePtr<hs::IOwnedItem> item(this, hs::IID_IOWNEDITEM); item)
        item->SetTextModelUID(story);
    const hs::InterfacePtr<hs::ITextStoryThreadDictRegister> dictionaries = hidtxt::DictionaryRegisterOf(model.get());
    if (!dictionaries)
        return hs::kFailure;
    dictionaries->AddDictionary(self);
    const hs::InterfacePtr<hs::ITextStoryThreadDict> dictionary(this, hs::IID_ITEXTSTORYTHREADDICT);
    if (!dictionary)
        return hs::kFailure;
    // Asked only after the dictionary is registered. The thread goes to the start of this range,
    // not to index, which is the anchor's place.
    const hs::int32 at = dictionary->GetThreadRange().Start();
    // The host ends every thread with its paragraph return: an empty text gives the thread "\r".
    const hs::ErrorCode code = model->InsertStoryThread(at, self, 0, hs::WideString());
    if (code != hs::kSuccess)
        return code;
    // Set last, so a failure in an earlier step returns with the flag unchanged.
    SetInStory(hs::kTrue);
    return hs::kSuccess;
}

hs::ErrorCode HidTxtModel::RemoveFromStory()
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text RemoveFromStory", hs::kFailure, [&] { return DoRemoveFromStory(); });
}

hs::ErrorCode HidTxtModel::DoRemoveFromStory()
{
    const hs::InterfacePtr<hs::ITextModel> model(QueryTextModel());
    if (!model)
        return hs::kFailure;
    const hs::UID self = GetUIDRef().GetUID();
    hs::int32 start = 0;
    hs::int32 length = 0;
    // Without a thread span nothing is changed: the strand, the register and the flag stay as they
    // are.
    if (!model->GetStoryThreadSpan(self, 0, &start, &length))
        return hs::kFailure;
    const hs::ErrorCode deleted = model->DeleteRange(start, length);
    const hs::InterfacePtr<hs::ITextStoryThreadDictRegister> dictionaries = hidtxt::DictionaryRegisterOf(model.get());
    if (!dictionaries)
        return deleted;
    dictionaries->RemoveDictionary(self);
    SetInStory(hs::kFalse);
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned = hidtxt::OwnedItemStrandOf(model.get());
    const hs::InterfacePtr<hs::IOwnedItem> item(this, hs::IID_IOWNEDITEM);
    if (!owned || !item)
        return deleted;
    // Clears the strand's entry at the anchor's index. The anchor character is not deleted here,
    // as DeleteRange above was given only the thread's span.
    owned->SetOwnedUID(item->GetTextIndex(), hs::kInvalidUID, kHidTxtBoss);
    return hs::kSuccess;
}

void HidTxtModel::SetInStory(hs::bool16 inStory)
{
    GuardEntryPoint("hidden text SetInStory", [&] {
        // Reduced to kTrue or kFalse before the comparison, since a bool16 can hold other non-zero
        // values: a 2 passed while the flag is kTrue counts as no change.
        const hs::bool16 value = inStory ? hs::kTrue : hs::kFalse;
        if (value == inStory_)
            return;
        // Must come before the assignment, because it announces the change to the database. The
        // early return above spares an unchanged object from being marked as modified.
        PreDirty();
        inStory_ = value;
    });
}

void HidTxtModel::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("hidden text ReadWrite", [&] {
        // The same call reads or writes, depending on the stream's mode, so this one line defines
        // the stored format for both directions.
        if (stream)
            stream->XferBool(inStory_);
    });
}
