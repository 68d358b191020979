/*
 * Walks the insertion point markers of a text range in either direction, changes their ids and
 * removes them. A marker is recognised by its character attribute, and runs without it are skipped
 * whole. Next and Previous share scan_, the position to look from, and set current_ and data_, on
 * which GetCurrentId, SetCurrentId and RemoveCurrent work; these need a successful move first. The
 * renumbering functions apply an id map to one story, or once to each story shown by the text
 * frames collected from a document.
 */
#include "commonZi/ContentManager/ZelInsPointIterator.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr hs::ClassID kInsPointAttributeClass{0xC1A5B};
// RemoveCurrent deletes the character only if it is this one; other text that carries the
// attribute loses the attribute and stays.
constexpr char32_t kInsPointMarker = 0xFEFF;

// The walked story's text model, character-attribute strand and the session's tag utilities.
class InsPointText
{
public:
    explicit InsPointText(const hs::TextRange& range)
        : model_(range.GetTextModel(), hs::IID_ITEXTMODEL),
          strand_(model_ ? static_cast<hs::IAttributeStrand*>(
                               model_->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND))
                         : nullptr),
          tagUtils_(QuerySessionTagUtils())
    {
    }

    // False without a text model or strand: nothing can be walked.
    bool IsWalkable() const { return model_ && strand_; }

    // The data of the insertion point at the position (one reference for the caller), or null; the
    // run's remaining length and start from the position.
    IZelInsPointDataAttr* QueryMarker(hs::int32 position, hs::int32& length, hs::int32& runStart) const
    {
        // Preset so that a strand call that fills nothing in leaves length 0, on which both walks
        // stop.
        length = 0;
        runStart = position;
        const auto overrides = strand_->GetLocalOverrides(position, &length, &runStart);
        if (!tagUtils_ || !overrides || !overrides->ContainsAttribute(kInsPointAttributeClass))
            return nullptr;
        return tagUtils_->QueryInsPointAttribute(model_.get(), position);
    }

private:
    // Declared before strand_ because members are initialised in this order and strand_ is
    // obtained from model_.
    hs::InterfacePtr<hs::ITextModel> model_;
    hs::InterfacePtr<hs::IAttributeStrand> strand_;
    hs::InterfacePtr<IZelTagUtils> tagUtils_;
};

// Processes a command the host built (one reference for us); 1 when there is none.
hs::ErrorCode ProcessInsPointCommand(hs::ICommand* built)
{
    const hs::InterfacePtr<hs::ICommand> command(built);
    return command ? hs::CmdUtils::ProcessCommand(command.get()) : hs::kFailure;
}

}  // namespace

ZelInsPointIterator::ZelInsPointIterator(const hs::TextRange& range) : range_(range), scan_(range.Start()) {}

// With range 0 to 20, scan_ at 12 and one marker at 5, wrap carries the scan from 20 back to 0 and
// finds 5. With no marker at all it gives up once it is again at or beyond 12. After a false
// answer there is no current marker.
bool ZelInsPointIterator::Next(bool wrap)
{
    data_.reset();
    current_ = -1;
    const InsPointText text(range_);
    if (!text.IsWalkable() || !range_.IsValid())
        return false;
    const hs::int32 from = scan_;
    bool wrapped = false;
    while (scan_ < range_.End()) {
        hs::int32 length = 0;
        hs::int32 runStart = 0;
        data_.reset(text.QueryMarker(scan_, length, runStart));
        if (data_) {
            current_ = scan_;
            // One character, not the run's length, so that a marker directly behind this one in
            // the same run is found too.
            scan_ += 1;
            return true;
        }
        // An empty run would leave scan_ where it is and the loop would never end.
        if (length < 1)
            return false;
        scan_ += length;
        if (wrap) {
            if (!wrapped && scan_ >= range_.End()) {
                scan_ = range_.Start();
                wrapped = true;
            }
            if (wrapped && scan_ >= from)
                return false;
        }
    }
    return false;
}

// Looks first at the character before scan_. From 12, with a marker at 5 and plain text from 6 on,
// it queries 11, steps from that run's start at 6 to 5 and reports 5. On a fresh iterator scan_ is
// the range's start, so nothing precedes it and the answer is false.
bool ZelInsPointIterator::Previous(bool wrap)
{
    data_.reset();
    current_ = -1;
    const hs::int32 from = scan_;
    if (from > 0)
        scan_ = from - 1;
    const InsPointText text(range_);
    if (!text.IsWalkable() || !range_.IsValid())
        return false;
    bool wrapped = false;
    while (range_.Start() < scan_) {
        hs::int32 length = 0;
        hs::int32 runStart = 0;
        data_.reset(text.QueryMarker(scan_, length, runStart));
        if (data_) {
            current_ = runStart;
            // The next call looks at the character before this run.
            scan_ = runStart;
            return true;
        }
        if (length < 1)
            return false;
        scan_ = runStart - 1;
        if (wrap) {
            if (!wrapped && scan_ <= range_.Start()) {
                scan_ = range_.End() - 1;
                wrapped = true;
            }
            if (wrapped && scan_ <= from)
                return false;
        }
    }
    return false;
}

hs::int32 ZelInsPointIterator::GetCurrentId() const
{
    return data_ ? data_->GetId() : 0;
}

// Applies a new attribute to the one marker character, so the text length and scan_ stay valid.
// data_ is not replaced and still holds the earlier attribute until the iterator moves.
void ZelInsPointIterator::SetCurrentId(hs::int32 id)
{
    if (current_ < 0)
        return;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    const hs::InterfacePtr<hs::ITextAttributeUtils> attributes(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!model || !tagUtils || !attributes)
        return;
    const hs::InterfacePtr<IZelInsPointDataAttr> marker(tagUtils->CreateInsPointAttribute(id));
    if (marker)
        ProcessInsPointCommand(
            attributes->BuildApplyTextAttrCmd(model.get(), current_, 1, marker.get(), hs::kCharAttrStrandBoss));
}

// Clears the attribute first, then deletes the character, so a false answer can leave the
// character in place with its attribute gone. current_ is not reset: move the iterator before
// editing again.
bool ZelInsPointIterator::RemoveCurrent()
{
    if (current_ < 0)
        return false;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::ITextAttributeUtils> attributes(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!model || !attributes)
        return false;
    const std::vector<hs::ClassID> cleared = {kInsPointAttributeClass};
    if (ProcessInsPointCommand(attributes->BuildClearTextAttrCmd(model.get(), current_, 1, cleared,
                                                              hs::kCharAttrStrandBoss)) != hs::kSuccess)
        return false;
    if (model->GetCodePoint(current_) != kInsPointMarker)
        return false;
    const hs::InterfacePtr<hs::ITextModelCmds> edits(model.get(), hs::IID_ITEXTMODELCMDS);
    if (!edits || ProcessInsPointCommand(edits->DeleteCmd(current_, 1)) != hs::kSuccess)
        return false;
    // The text after the marker moved up, the end of the walked text with it.
    scan_ = current_;
    // With markers at 4 and 5 in range 0 to 10, removing the first moves the second to 4, where
    // the next scan starts, and the end drops to 9.
    range_ = hs::TextRange(range_.GetTextModel(), range_.Start(), std::max(range_.Start(), range_.End() - 1));
    return true;
}

// Ids absent from the map stay. The walk has stepped past a marker before its id changes, so with
// 1 mapped to 2 and 2 to 3, a marker 1 ends as 2. Renumbering keeps the text length, so the range
// taken at the start holds throughout.
void RenumberStoryInsPoints(const hs::UIDRef& textFrame, const std::map<hs::int32, hs::int32>& ids)
{
    const hs::UIDRef story = GetFrameStoryRef(textFrame);
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    ZelInsPointIterator points(hs::TextRange(story, 0, model->TotalLength()));
    while (points.Next(false)) {
        if (const auto mapped = ids.find(points.GetCurrentId()); mapped != ids.end())
            points.SetCurrentId(mapped->second);
    }
}

void RenumberDocumentInsPoints(const hs::UIDRef& document, const std::map<hs::int32, hs::int32>& ids)
{
    std::vector<ZiPageItem> items;
    ZiDocument(document).GetPageItems(items, true, false, true, false);
    // A threaded story is renumbered through its first frame only: a second pass would apply the
    // map to ids it has already changed ({1 -> 2, 2 -> 3} would turn both markers into 3).
    std::vector<hs::UIDRef> renumbered;
    for (const ZiPageItem& item : items) {
        if (!item.IsTextFrame())
            continue;
        const hs::UIDRef story = GetFrameStoryRef(item.GetUIDRef());
        if (story.IsNull() || std::find(renumbered.begin(), renumbered.end(), story) != renumbered.end())
            continue;
        renumbered.push_back(story);
        RenumberStoryInsPoints(item.GetUIDRef(), ids);
    }
}
