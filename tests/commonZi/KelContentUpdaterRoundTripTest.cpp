// Content XML of the formatted fixture story (its table left out) read by the content updater into
// an unformatted copy, then written again.

#include "commonZi/KelContentUpdater.h"

#include "TextAttributes/TextStyleStory.h"
#include "TextXmlSupport.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/text/ITextModelCmds.h"
#include "session/ConfigCacheTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace content_updater_round_trip_test {

// Request code under which the simulated server hands out the list set in SetUp.
constexpr int kCustomPIList = 278;

// Deletes [start, start + length) of the fixture's story.
void DeleteText(const text_style_story::StoryFixture& story, hs::int32 start, hs::int32 length)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(story.Model().get(), hs::IID_ITEXTMODELCMDS);
    const hs::InterfacePtr<hs::ICommand> remove(commands->DeleteCmd(start, length));
    // A failed ASSERT leaves only this helper and the test runs on, which is why the test checks
    // the result of its deletions itself.
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(remove), hs::kSuccess);
}

class KelContentUpdaterRoundTripTest : public config_cache_test::ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        using config_cache_test::I;
        using config_cache_test::S;
        server_.SetAnswer(kCustomPIList, config_cache_test::ListAnswer({config_cache_test::ValueRow(
                                             {I(text_style_story::kStrongInstruction), S(L"Print/Strong"), S(L""), S(L""), S(L""), I(1)})}));
    }

    hs::TestHost host_;
};

TEST_F(KelContentUpdaterRoundTripTest, ParagraphsAndRunsReadIntoAnUnformattedCopyWriteTheSameXml)
{
    hs::DocBuilder sourceDoc;
    const text_style_story::StoryFixture source(sourceDoc, true);
    // The table is anchored by a single character, so deleting that one removes it from the XML.
    DeleteText(source, source.TablePosition(), 1);
    const hs::InterfacePtr<hs::IDocument> sourceDocument(sourceDoc.GetDocument(), hs::IID_IDOCUMENT);
    const std::string written = text_style_story::StoryWriter(source, sourceDocument.get()).Write();
    ASSERT_EQ(written.find("<?TABLE"), std::string::npos);

    hs::DocBuilder targetDoc;
    const text_style_story::StoryFixture target(targetDoc, false);
    // The story's last character has to stay, hence the span less one. The check uses the total
    // length, so text left over in a table cell would show as well.
    DeleteText(target, 0, target.Model()->GetPrimaryStoryThreadSpan() - 1);
    ASSERT_EQ(target.Model()->TotalLength(), 1);
    hs::DocBuilder frontDoc;
    const text_style_story::StoryFixture front(frontDoc, true);
    // The front document is neither source nor target, so the updater has to work on the document
    // it was given and not on the one in front.
    hs::SetFrontDocument(frontDoc.GetDocument());

    const hs::InterfacePtr<hs::IDocument> targetDocument(targetDoc.GetDocument(), hs::IID_IDOCUMENT);
    const text_xml_test::ParsedXml node(written);
    ASSERT_NE(node.Root(), nullptr);
    // The empty context names no content object, so the text goes in without being tagged.
    KelContentUpdater(targetDocument.get()).UpdateStory(node.Root(), target.Story(), {});
    EXPECT_EQ(text_style_story::StoryWriter(target, targetDocument.get()).Write(), written);
}

}  // namespace content_updater_round_trip_test
