#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/PMPoint.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <vector>

namespace
{

// How far the copies of an EI's frames lie from their sources, in points on both axes.
constexpr double kEiDuplicateOffset = 20.0;

// Appends the frame, or the outermost group it lies in, unless the list holds it already.
void AppendOnce(hs::UIDList& frames, const ZiPageItem& frame)
{
    ZiPageItem group;
    const hs::UID uid = frame.GetParentGroup(&group, true) ? group.GetUIDRef().GetUID() : frame.GetUIDRef().GetUID();
    if (uid != hs::kInvalidUID && !frames.Contains(uid))
        frames.Append(uid);
}

// Sets the model's duplicating and merging flags for its lifetime and restores their old values.
class EiDuplicationFlags
{
public:
    EiDuplicationFlags() : utils_(QuerySessionModelUtils())
    {
        if (!utils_)
            return;
        flagA_ = utils_->GetFlagA();
        merging_ = utils_->IsMerging();
        utils_->SetFlagA(true);
        utils_->SetMerging(true);
    }
    ~EiDuplicationFlags()
    {
        if (!utils_)
            return;
        utils_->SetFlagA(flagA_);
        utils_->SetMerging(merging_);
    }
    EiDuplicationFlags(const EiDuplicationFlags&) = delete;
    EiDuplicationFlags& operator=(const EiDuplicationFlags&) = delete;

private:
    hs::InterfacePtr<IZelModelUtils> utils_;
    bool flagA_ = false;
    bool merging_ = false;
};

// The copies of the frames, moved by the offset onto the spread layer of the first frame; empty when
// the duplicate command cannot be made or fails.
hs::UIDList DuplicateOntoFirstFrameLayer(const hs::UIDList& frames)
{
    hs::UIDList copies(frames.GetDataBase());
    const hs::InterfacePtr<hs::ILayerUtils> layers(hs::UtilsBoss::QueryUtils<hs::ILayerUtils>());
    const hs::InterfacePtr<hs::ICopyUtils> copier(hs::UtilsBoss::QueryUtils<hs::ICopyUtils>());
    if (!layers || !copier)
        return copies;
    const hs::UID layer = layers->GetLayerOfUID(frames.GetRef(0));
    const hs::UIDRef target = layer != hs::kInvalidUID ? hs::UIDRef(frames.GetDataBase(), layer) : hs::UIDRef();
    const hs::InterfacePtr<hs::ICommand> command(copier->CreateDuplicateCommand(
        frames, hs::PMPoint{kEiDuplicateOffset, kEiDuplicateOffset}, target, hs::kTrue));
    if (command && hs::CmdUtils::ProcessCommand(command) == hs::kSuccess && command->GetItemList() != nullptr)
        copies = *command->GetItemList();
    return copies;
}

} // namespace

// For a grouped frame the outermost group, also for the frames of a text frame's thread (a frame
// listed beside its own group would be duplicated twice); anchored frames are not collected.
void CollectEiFrames(const hs::UIDRef& document, hs::UIDList& frames, std::int32_t eiId)
{
    std::vector<KelPageItem> found;
    KelDocument(document).GetEiFrames({eiId}, found, true, false);
    for (const KelPageItem& frame : found) {
        AppendOnce(frames, frame);
        if (!frame.IsTextFrame())
            continue;
        std::vector<KelPageItem> thread;
        frame.GetThreadFrames(thread);
        for (const KelPageItem& threaded : thread)
            AppendOnce(frames, threaded);
    }
}

void DeleteEiFrames(const hs::UIDRef& document, std::int32_t eiId)
{
    hs::UIDList frames(document.GetDataBase());
    CollectEiFrames(document, frames, eiId);
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeleteCmdBoss));
    if (!command)
        return;
    command->SetItemList(frames);
    hs::CmdUtils::ProcessCommand(command);
}

// The copies lie 20 points right and down on the first frame's spread layer; the model's duplicating
// and merging flags are set meanwhile and restored on every way out. The new EI gets no content copy.
std::int32_t DuplicateEiFrames(const hs::UIDRef& document, std::int32_t eiId)
{
    hs::UIDList frames(document.GetDataBase());
    CollectEiFrames(document, frames, eiId);
    if (frames.IsEmpty())
        return 0;
    hs::UIDList copies(document.GetDataBase());
    {
        const EiDuplicationFlags flags;
        copies = DuplicateOntoFirstFrameLayer(frames);
    }
    return copies.IsEmpty() ? 0 : CreateEiFromFrames(document, copies, 0, 0, 0);
}
