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
constexpr char32_t kInsPointMarker = 0xFEFF;

hs::IAttributeStrand* QueryCharacterStrand(const hs::ITextModel& model)
{
    return static_cast<hs::IAttributeStrand*>(model.QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND));
}

// Processes a command the host built (one reference for us); 1 when there is none.
hs::ErrorCode ProcessBuiltCommand(hs::ICommand* built)
{
    const hs::InterfacePtr<hs::ICommand> command(built);
    return command ? hs::CmdUtils::ProcessCommand(command.get()) : hs::kFailure;
}

}  // namespace

ZelInsPointIterator::ZelInsPointIterator(const hs::TextRange& range) : range_(range), scan_(range.Start()) {}

bool ZelInsPointIterator::Next(bool wrap)
{
    data_.reset();
    current_ = -1;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    if (!model || !range_.IsValid())
        return false;
    const hs::InterfacePtr<hs::IAttributeStrand> strand(QueryCharacterStrand(*model));
    if (!strand)
        return false;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    const hs::int32 from = scan_;
    bool wrapped = false;
    while (scan_ < range_.End()) {
        hs::int32 length = 0;
        const auto overrides = strand->GetLocalOverrides(scan_, &length);
        if (tagUtils && overrides && overrides->ContainsAttribute(kInsPointAttributeClass)) {
            data_.reset(tagUtils->QueryInsPointAttribute(model.get(), scan_));
            if (data_) {
                current_ = scan_;
                scan_ += 1;
                return true;
            }
        }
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

bool ZelInsPointIterator::Previous(bool wrap)
{
    data_.reset();
    current_ = -1;
    const hs::int32 from = scan_;
    if (from > 0)
        scan_ = from - 1;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    if (!model || !range_.IsValid())
        return false;
    const hs::InterfacePtr<hs::IAttributeStrand> strand(QueryCharacterStrand(*model));
    if (!strand)
        return false;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    bool wrapped = false;
    while (range_.Start() < scan_) {
        hs::int32 length = 0;
        hs::int32 runStart = scan_;
        const auto overrides = strand->GetLocalOverrides(scan_, &length, &runStart);
        if (tagUtils && overrides && overrides->ContainsAttribute(kInsPointAttributeClass)) {
            data_.reset(tagUtils->QueryInsPointAttribute(model.get(), scan_));
            if (data_) {
                current_ = runStart;
                // The next call looks at the character before this run.
                scan_ = runStart;
                return true;
            }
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
        ProcessBuiltCommand(
            attributes->BuildApplyTextAttrCmd(model.get(), current_, 1, marker.get(), hs::kCharAttrStrandBoss));
}

bool ZelInsPointIterator::RemoveCurrent()
{
    if (current_ < 0)
        return false;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::ITextAttributeUtils> attributes(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!model || !attributes)
        return false;
    const std::vector<hs::ClassID> cleared = {kInsPointAttributeClass};
    if (ProcessBuiltCommand(attributes->BuildClearTextAttrCmd(model.get(), current_, 1, cleared,
                                                              hs::kCharAttrStrandBoss)) != hs::kSuccess)
        return false;
    if (model->GetCodePoint(current_) != kInsPointMarker)
        return false;
    const hs::InterfacePtr<hs::ITextModelCmds> edits(model.get(), hs::IID_ITEXTMODELCMDS);
    if (!edits || ProcessBuiltCommand(edits->DeleteCmd(current_, 1)) != hs::kSuccess)
        return false;
    // The text after the marker moved up, the end of the walked text with it.
    scan_ = current_;
    range_ = hs::TextRange(range_.GetTextModel(), range_.Start(), std::max(range_.Start(), range_.End() - 1));
    return true;
}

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
    for (const ZiPageItem& item : items) {
        if (item.IsTextFrame())
            RenumberStoryInsPoints(item.GetUIDRef(), ids);
    }
}
