/*
 * Tells the story where a hidden text is anchored and where its thread lies. The anchor comes from
 * the object's IOwnedItem. The thread range comes from the thread while the text is in the story,
 * and otherwise from the dictionary that follows in the story's register, which gives the place
 * where the thread would go. The public methods wrap the private ones in GuardEntryPoint, with the
 * empty range at 0 as fallback.
 */
#include "InDesignModel/ContentManager/HidTxtStoryThreadDict.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/ContentManager/HidTxtStoryAccess.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IOwnedItem.h"
#include "host/text/ITextStoryThread.h"

HS_REGISTER_IMPLEMENTATION(HidTxtStoryThreadDict, kHidTxtStoryThreadDictImpl);

hs::ITextStoryThread* HidTxtStoryThreadDict::QueryThread(hs::int32) const
{
    return GuardEntryPoint<hs::ITextStoryThread*>("hidden text dictionary QueryThread", nullptr, [&] {
        return static_cast<hs::ITextStoryThread*>(QueryInterface(hs::IID_ITEXTSTORYTHREAD));
    });
}

hs::RangeData HidTxtStoryThreadDict::GetAnchorTextRange(hs::bool16* found) const
{
    // Cleared before the guarded part, so found is false on every path that does not reach an
    // anchor.
    if (found)
        *found = hs::kFalse;
    return GuardEntryPoint<hs::RangeData>("hidden text dictionary GetAnchorTextRange", hs::RangeData(0, 0),
                                          [&] { return AnchorRange(found); });
}

hs::RangeData HidTxtStoryThreadDict::AnchorRange(hs::bool16* found) const
{
    const hs::InterfacePtr<hs::IOwnedItem> owned(this, hs::IID_IOWNEDITEM);
    const hs::int32 index = owned ? owned->GetTextIndex() : -1;
    // An index of -1 means not anchored, and a missing owned item is treated the same way. Index 0
    // is a valid anchor.
    if (index == -1)
        return hs::RangeData(0, 0);
    if (found)
        *found = hs::kTrue;
    // An anchor at 12 with length 1 gives [12, 13).
    return hs::RangeData(index, index + owned->GetAnchorLength());
}

hs::RangeData HidTxtStoryThreadDict::GetThreadRange() const
{
    return GuardEntryPoint<hs::RangeData>("hidden text dictionary GetThreadRange", hs::RangeData(0, 0),
                                          [&] { return ThreadRange(); });
}

hs::RangeData HidTxtStoryThreadDict::ThreadRange() const
{
    const hs::InterfacePtr<IHidTxtModel> model(this, IHidTxtModel::kDefaultIID);
    if (!model)
        return hs::RangeData(0, 0);
    // Only a text in the story has a thread to measure. The rest of the method works out an
    // insertion point, so its ranges are empty.
    if (model->IsInStory()) {
        const hs::InterfacePtr<hs::ITextStoryThread> thread(this, hs::IID_ITEXTSTORYTHREAD);
        if (!thread)
            return hs::RangeData(0, 0);
        return hs::RangeData(thread->GetTextStart(), thread->GetTextEnd());
    }
    const hs::InterfacePtr<hs::ITextModel> text(model->QueryTextModel());
    if (!text)
        return hs::RangeData(0, 0);
    const hs::InterfacePtr<hs::ITextStoryThreadDictRegister> dictionaries = hidtxt::DictionaryRegisterOf(text.get());
    // The register is asked for the dictionary after this object's own UID. Without a register,
    // the end of the text is used.
    const hs::UID following =
        dictionaries ? dictionaries->GetFollowingDictionary(GetUIDRef().GetUID()) : hs::kInvalidUID;
    // 0x26C is also the table model's cell-thread interface: only a hidden text's answer is read.
    if (following != hs::kInvalidUID && GetDataBase()->GetClass(following) == kHidTxtBoss) {
        const hs::InterfacePtr<hs::ITextStoryThreadDict> next(hs::UIDRef(GetDataBase(), following),
                                                              hs::IID_ITEXTSTORYTHREADDICT);
        // If the next hidden text is itself out of the story, its GetThreadRange asks its own
        // follower in turn, so the answer may come from further along. A follower whose thread
        // starts at 40 gives [40, 40), directly in front of it. A start of -1 means its thread has
        // no span, and the end of the text is used instead.
        const hs::int32 start = next ? next->GetThreadRange().Start() : -1;
        if (start != -1)
            return hs::RangeData(start, start);
    }
    return hs::RangeData(text->TotalLength(), text->TotalLength());
}
