// The tag iterator's members of the model plug-in, over the session's tag utilities: resizing the
// current run after its text changed, and untagging it, on a run holding two inline anchors.

#include "TagTextFixture.h"

#include "commonZi/CVyKelTagIterator.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/text/ITextModelCmds.h"

#include <memory>

namespace tag_iterator_model_test
{

// "0123456789" with inline anchors inserted at 2 and 5: "01", anchor, "23", anchor, "456789";
// the run [1, 7) holding both anchors is tagged "head", [8, 10) "tail".
class TagIteratorModelTest : public TagTextFixture
{
protected:
    void SetUp() override
    {
        TagTextFixture::SetUp();
        story_ = Text().AddStory("0123456789");
        Text().AddInline(story_, 2, {0, 0, 10, 10});
        Text().AddInline(story_, 5, {0, 0, 10, 10});
        TagRange(story_, 1, 6, L"head", 1);
        TagRange(story_, 8, 2, L"tail", 2);
    }

    hs::TextRange WholeText() { return hs::TextRange(Ref(story_), 0, Text().Model(story_)->TotalLength()); }

    hs::UID story_ = hs::kInvalidUID;
};

TEST_F(TagIteratorModelTest, RemoveCurrentTagUntagsTheRunAndKeepsItsText)
{
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
    const auto before = model->GetText(0, model->TotalLength()).GetUTF16();
    ASSERT_EQ(before.substr(2, 4), u"\uFFFC23\uFFFC");
    CVyKelTagIterator tags(WholeText());
    ASSERT_TRUE(tags.Next());
    EXPECT_EQ(tags.GetRange(), hs::RangeData(1, 7));
    EXPECT_TRUE(tags.RemoveCurrentTag());
    EXPECT_EQ(TagLetters(story_), "........tt...");
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), before);
    ASSERT_TRUE(tags.Next());
    EXPECT_EQ(tags.GetNode(), 2);
}

// The run's text grows by three characters, which are tagged like it: after ResizeCurrent the
// walk goes on after the grown run and reaches the last run, moved by three.
TEST_F(TagIteratorModelTest, ResizeCurrentContinuesAfterTheNewRunEnd)
{
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
    CVyKelTagIterator tags(WholeText());
    ASSERT_TRUE(tags.Next());
    const hs::InterfacePtr<hs::ITextModelCmds> edits(model.get(), hs::IID_ITEXTMODELCMDS);
    const hs::InterfacePtr<hs::ICommand> insert(edits->InsertCmd(3, std::make_shared<hs::WideString>(u"xyz")));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(insert.get()), hs::kSuccess);
    hs::int32 start = 1;
    ASSERT_EQ(Utils()->ApplyTagAttribute(model.get(), start, 9, Tag(L"head", 1).get()), hs::kSuccess);

    tags.ResizeCurrent(9);
    EXPECT_EQ(tags.GetRange(), hs::RangeData(1, 10));
    ASSERT_TRUE(tags.Next());
    EXPECT_EQ(tags.GetRange(), hs::RangeData(11, 13));
    EXPECT_EQ(tags.GetNode(), 2);
    EXPECT_FALSE(tags.Next());

    // The three characters go again: the run shrinks back and the last run is found where it was.
    CVyKelTagIterator shorter(hs::TextRange(Ref(story_), 0, model->TotalLength()));
    ASSERT_TRUE(shorter.Next());
    const hs::InterfacePtr<hs::ICommand> remove(edits->DeleteCmd(3, 3));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(remove.get()), hs::kSuccess);
    shorter.ResizeCurrent(6);
    EXPECT_EQ(shorter.GetRange(), hs::RangeData(1, 7));
    ASSERT_TRUE(shorter.Next());
    EXPECT_EQ(shorter.GetRange(), hs::RangeData(8, 10));
    EXPECT_FALSE(shorter.Next());
}

} // namespace tag_iterator_model_test
