/*
 * Walks a text range along the character attribute strand and stops at the runs whose tag has a
 * content type. Next copies the run and the tag's values into members, and SetTag and RemoveTag
 * then work from those copies, so Next has to answer true before either is called. Text model,
 * strand and tag utilities are queried afresh in each call and not held between calls.
 * HasTagAttributeRun is a separate scan of a whole story that stops at the first tagged run.
 */
#include "commonZi/CVyKelTagIterator.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

#include <string>

namespace {

// The content-tag text attribute of the model plug-in.
constexpr hs::ClassID kTagAttributeClass{0xC1A09};

hs::InterfacePtr<hs::IAttributeStrand> QueryCharacterStrand(const hs::ITextModel& model)
{
    return hs::InterfacePtr<hs::IAttributeStrand>(
        static_cast<hs::IAttributeStrand*>(model.QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
}

}  // namespace

bool HasTagAttributeRun(const hs::UIDRef& story)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::IAttributeStrand> strand = model ? QueryCharacterStrand(*model) : hs::InterfacePtr<hs::IAttributeStrand>();
    if (!strand)
        return false;
    hs::int32 length = 0;
    for (hs::int32 position = 0; position < model->TotalLength(); position += length) {
        const auto overrides = strand->GetLocalOverrides(position, &length);
        if (overrides && overrides->ContainsAttribute(kTagAttributeClass))
            return true;
        // A run length below 1 would leave the position where it is, and the loop would not end.
        if (length < 1)
            break;
    }
    return false;
}

CVyKelTagIterator::CVyKelTagIterator(const hs::TextRange& range) : range_(range), position_(range.Start()) {}

bool CVyKelTagIterator::Next()
{
    // Dropped first, so that GetTag is null after a false answer; the run and the copied values
    // stay those of the last run found.
    tag_.reset();
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    if (!model)
        return false;
    const hs::InterfacePtr<hs::IAttributeStrand> strand = QueryCharacterStrand(*model);
    if (!strand)
        return false;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    while (position_ < range_.End()) {
        hs::int32 length = 0;
        const auto overrides = strand->GetLocalOverrides(position_, &length);
        if (tagUtils && overrides && overrides->ContainsAttribute(kTagAttributeClass)) {
            hs::RangeData run;
            hs::InterfacePtr<IVyKelDataTagTextAttr> tag(tagUtils->QueryTagAt(model, position_, run));
            if (tag && tag->GetValue2() != 0) {
                tag_ = tag;
                run_ = run;
                // The walk resumes where the tag utilities say the tagged run ends, not at the end
                // of the strand's run.
                position_ = run.End();
                contentType_ = tag->GetValue2();
                contentId_ = tag->GetValue3();
                node_ = tag->GetValue1();
                name_ = tag->GetName();
                return true;
            }
        }
        if (length < 1)
            break;
        // Untagged runs and tags of content type 0 are stepped over by the strand's length.
        position_ += length;
    }
    return false;
}

bool CVyKelTagIterator::RemoveTag()
{
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!model || !tagUtils)
        return false;
    hs::int32 start = run_.Start();
    if (tagUtils->RemoveTagAttribute(model, start, run_.Length()) != hs::kSuccess)
        return false;
    // The members still hold the values of the tag just removed, which name the content to update.
    tagUtils->UpdateContent(contentType_, contentId_, node_);
    return true;
}

bool CVyKelTagIterator::SetTag(std::int32_t contentType, std::int32_t contentId, std::int32_t node)
{
    if (!tag_)
        return false;
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!model || !tagUtils)
        return false;
    // The name is carried over from the run's old tag; only the three numbers change.
    tag_.reset(tagUtils->CreateTagAttribute(PMStringToWString(name_), node, contentType, contentId));
    if (!tag_)
        return false;
    hs::int32 start = run_.Start();
    if (tagUtils->ApplyTagAttribute(model, start, run_.Length(), tag_) != hs::kSuccess)
        return false;
    contentType_ = contentType;
    contentId_ = contentId;
    node_ = node;
    return true;
}
