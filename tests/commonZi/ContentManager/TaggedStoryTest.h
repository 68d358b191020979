#pragma once

// A fixture with one text frame on the first spread whose story holds a given text, and fake tag
// utilities that answer the runs tagged with TagRuns.

#include "TaggedRunsFake.h"
#include "WorkspaceFake.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagged_runs_fake
{

/** The EI whose nodes TagRuns tags. */
constexpr hs::int32 kTaggedStoryEi = 100;

/** The story of `textFrame_` holds `storyText`; a run tagged by TagRuns is answered by `tagUtils_`. */
class TaggedStoryTest : public ::testing::Test
{
protected:
    explicit TaggedStoryTest(const char* storyText) : text_(builder_)
    {
        DefineNodeTagClass();
        tagUtils_ = InstallWorkspaceFake<FakeZelTagUtils>();
        AnswerTaggedRuns(*tagUtils_, runs_, tags_);
        textFrame_ = text_.AddTextFrame(Spread(), {0, 0, 300, 200});
        story_ = text_.StoryOf(textFrame_);
        text_.Insert(story_, 0, storyText);
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }

    /** Tags each run of the story with its node of kTaggedStoryEi, after the runs tagged before. */
    void TagRuns(const std::vector<TaggedRun>& runs)
    {
        for (const TaggedRun& run : runs) {
            runs_.push_back(run);
            hs::InterfacePtr<IVyKelDataTagTextAttr> tag = NewNodeTag(run.node, kTaggedStoryEi);
            text_.ApplyAttribute(story_, run.start, run.end - run.start, tag.get());
            tags_.push_back(tag);
        }
    }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    FakeZelTagUtils* tagUtils_ = nullptr;
    std::vector<TaggedRun> runs_;
    NodeTags tags_;
    hs::UID textFrame_ = hs::kInvalidUID;
    hs::UID story_ = hs::kInvalidUID;
};

} // namespace tagged_runs_fake
