/*
 * Presents the hidden text's part of the story as a thread. Start, end and span all go through
 * GetThreadSpan, which asks IHidTxtModel on the same object, so the three agree as long as the
 * model does not change between calls. The parcel list and the story are likewise queried when
 * needed, and nothing is stored here.
 */
#include "InDesignModel/ContentManager/HidTxtStoryThread.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IParcelList.h"

HS_REGISTER_IMPLEMENTATION(HidTxtStoryThread, kHidTxtStoryThreadImpl);

hs::IParcelList* HidTxtStoryThread::QueryParcelList() const
{
    return GuardEntryPoint<hs::IParcelList*>("hidden text thread QueryParcelList", nullptr, [&] {
        return static_cast<hs::IParcelList*>(QueryInterface(hs::IID_IPARCELLIST));
    });
}

hs::UID HidTxtStoryThread::GetDictUID() const
{
    // The dictionary sits on the same object as the thread, so the object's own UID is the
    // dictionary's UID.
    return GuardEntryPoint<hs::UID>("hidden text thread GetDictUID", hs::kInvalidUID, [&] { return GetUIDRef().GetUID(); });
}

hs::int32 HidTxtStoryThread::GetTextStart(hs::int32* span) const
{
    return GuardEntryPoint<hs::int32>("hidden text thread GetTextStart", -1, [&] {
        hs::int32 start = -1;
        hs::int32 length = 0;
        // The model writes into locals, so on failure the caller's span keeps its old value.
        if (!GetThreadSpan(&start, &length))
            return -1;
        if (span)
            *span = length;
        return start;
    });
}

hs::int32 HidTxtStoryThread::GetTextEnd(hs::int32* start) const
{
    return GuardEntryPoint<hs::int32>("hidden text thread GetTextEnd", -1, [&] {
        hs::int32 begin = -1;
        hs::int32 length = 0;
        if (!GetThreadSpan(&begin, &length))
            return -1;
        if (start)
            *start = begin;
        // The end is exclusive: begin 10 and length 5 give 15, the first position after the
        // thread.
        return begin + length;
    });
}

hs::int32 HidTxtStoryThread::GetTextSpan(hs::int32* start) const
{
    return GuardEntryPoint<hs::int32>("hidden text thread GetTextSpan", 0, [&] {
        hs::int32 begin = -1;
        hs::int32 length = 0;
        // Failure gives 0 here, not the -1 of GetTextStart and GetTextEnd, so a caller cannot tell
        // it from an empty span.
        if (!GetThreadSpan(&begin, &length))
            return 0;
        if (start)
            *start = begin;
        return length;
    });
}

hs::ITextModel* HidTxtStoryThread::QueryTextModel() const
{
    return GuardEntryPoint<hs::ITextModel*>("hidden text thread QueryTextModel", nullptr, [&]() -> hs::ITextModel* {
        const hs::InterfacePtr<IHidTxtModel> model(this, IHidTxtModel::kDefaultIID);
        // The reference obtained from the model goes on to the caller, which must release it.
        return model ? model->QueryTextModel() : nullptr;
    });
}

// This helper has no guard of its own. The three text methods call it inside theirs, and a new
// entry point from the host should do the same.
hs::bool16 HidTxtStoryThread::GetThreadSpan(hs::int32* start, hs::int32* length) const
{
    const hs::InterfacePtr<IHidTxtModel> model(this, IHidTxtModel::kDefaultIID);
    return model ? model->GetThreadSpan(start, length) : hs::kFalse;
}
