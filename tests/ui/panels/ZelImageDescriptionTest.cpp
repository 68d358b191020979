// The image-description pass against a local chat-completion peer: which frames are sent, the
// caption context, the JPEG the request carries, what is written back, and a failing service.

#include "ui/panels/ZelImageDescription.h"

#include "ContentViewFixture.h"
#include "FakeModelUtils.h"
#include "FixtureContentManager.h"
#include "WorkspaceFake.h"
#include "common/VyAIException.h"
#include "common/XercesTestEnvironment.h"
#include "common/openai/AIImageDescription.h"
#include "commonZi/KelTestBlobs.h"
#include "host/text/RangeData.h" // before the tagged-story fixture, which needs it
#include "commonZi/ContentManager/TaggedStoryTest.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/base/PMString.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IDescription.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"
#include "session/ServerCallTestSupport.h"
#include "testing/SimJsonPeer.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/panels/ZelImageDescriptionDlg.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace image_description_test
{

using nlohmann::json;

// The story's own EI, registered by SetUp with the fourth SetEiInfo argument true, so its frames
// are candidates for the pass.
constexpr hs::int32 kEi = tagged_runs_fake::kTaggedStoryEi;
// Registered with that argument false. A frame carrying this id must be dropped before its content
// is requested.
constexpr hs::int32 kOtherEi = 200;
const char* const kKey = "sk-test-image-description";

// Picture 2: image 3, tagged captions 4 and 5, an untagged caption 6, no description. Picture 7:
// image 8 with description 9. Picture 10: image 11 not marked exactly "true".
const char* const kPictures =
    "<ARTICLE nodeid=\"1\" lastid=\"20\">"
    "<PICTURE nodeid=\"2\"><IMAGE nodeid=\"3\" isAIImage=\"true\"/>"
    "<CAPTION nodeid=\"4\" isAIImageCaption=\"true\">a</CAPTION><CAPTION nodeid=\"5\" isAIImageCaption=\"true\">b</CAPTION>"
    "<CAPTION nodeid=\"6\" isAIImageCaption=\"true\">Untagged</CAPTION></PICTURE>"
    "<PICTURE nodeid=\"7\"><IMAGE nodeid=\"8\" isAIImage=\"true\"/><ALT nodeid=\"9\" isAIImageDescription=\"true\"/></PICTURE>"
    "<PICTURE nodeid=\"10\"><IMAGE nodeid=\"11\" isAIImage=\"TRUE\"/></PICTURE>"
    "</ARTICLE>";

// Builds the client's setup: a request template plus three paths saying where the image, the
// prompt text and the resolution go. The part between <opt> and </opt> stays only when there is a
// caption: with captions the text becomes "Describe. Context: First caption\nSecond caption\n",
// without them just "Describe.".
json DescriptionSetup(const std::string& url)
{
    // The "auto" in detail and the empty url are placeholders. The tests expect "low" or "high"
    // and a data URL in their place, which shows that the paths below were followed.
    const json call = json::parse(R"({
        "model": "vision-test",
        "messages": [{"role": "user", "content": [
            {"type": "text", "text": "Describe.<opt> Context: {caption}</opt>"},
            {"type": "image_url", "image_url": {"url": "", "detail": "auto"}}]}]})");
    return {{"apiKey", kKey},
            {"url", url},
            {"call", call},
            {"imageValue", "messages[0].content[1].image_url.url"},
            {"textValue", "messages[0].content[0].text"},
            {"highResValue", "messages[0].content[1].image_url.detail"}};
}

// Runs the pass on a real tagged story, so that caption text comes from the story's runs and not
// from the XML. The XML captions hold "a" and "b", which must not turn up in a request.
class ZelImageDescriptionTest : public tagged_runs_fake::TaggedStoryTest
{
protected:
    ZelImageDescriptionTest() : TaggedStoryTest("First caption--Second caption--") {}

    // The order matters: the client configuration is written under the temporary home before the
    // client is set up, and the peer is started before its URL goes into the setup. Xerces is
    // initialised before the content is served and its DOM document is read.
    void SetUp() override
    {
        // Writing to a socket whose other end has closed raises SIGPIPE, which by default ends the
        // process. Ignored, it becomes an ordinary write error.
        std::signal(SIGPIPE, SIG_IGN);
        home_.UseAsHome();
        server_call_test::WriteClientConfig(home_.Path(), {});
        ASSERT_TRUE(peer_.Start(kKey)) << peer_.ErrorText();
        ASSERT_TRUE(client_.Setup(DescriptionSetup(peer_.Url()).dump()));

        EnsureXercesInitialised();
        InstallTestBlobs();
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        manager_ = InstallWorkspaceFake<FixtureContentManager>();
        ASSERT_NE(manager_, nullptr);
        // The article's lastid is 20, so the description element that the pass creates gets node
        // id 21, the id the first test looks up.
        content_ = manager_->Serve(6, kEi, kPictures, ReadContentViewData("ai-image.xsd"), L"AIArticle");
        ASSERT_NE(content_->GetDocument(), nullptr);
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(812);
        document_.SetEiInfo(kEi, kEi, 0, true, false);
        document_.SetEiInfo(kOtherEi, kOtherEi, 0, false, false);
        // Ranges are start, end (exclusive) and node. "First caption" has 13 characters, so it is
        // 0 to 13; two dashes follow, and "Second caption" with 14 characters is 15 to 29. Caption
        // 6 gets no range, which makes it the untagged one. Changing the story text in the
        // constructor means recomputing these numbers.
        TagRuns({{0, 13, 4}, {15, 29, 5}});
    }

    /** A 100 x 50 point frame of the EI, its type and tag index. */
    KelPageItem AddImageFrame(hs::int32 eiId, hs::int32 eiType, hs::int32 node)
    {
        // Frames are stacked 60 points apart by the number already added: the third starts at 120
        // and ends at 170, leaving 10 points before the next. They therefore don't overlap.
        const double top = 60.0 * static_cast<double>(frames_.size());
        KelPageItem item(Ref(builder_.AddFrame(Spread(), {400, top, 500, top + 50})));
        item.SetEiId(eiId);
        item.SetEiType(eiType);
        item.SetTagIndex(node);
        // Kept in order of creation; the tests index into this list and the next frame's position
        // depends on its size.
        frames_.push_back(item);
        return item;
    }

    /** Answers the dialog: checks the preselection, picks the resolution and presses OK or Cancel. */
    void AnswerDialog(int expectedImages, bool high, bool ok)
    {
        // Has to be called before Generate, since it only stores the answer. The lambda runs
        // later, when the dialog opens, so it captures the arguments by value.
        modal_.AnswerDialog([=](VyJuceDialogComponent& component) {
            // A cast to a reference throws std::bad_cast if some other dialog turns up, so the
            // checks below can't run on the wrong component.
            auto& dialog = dynamic_cast<ZelImageDescriptionDlg&>(component);
            EXPECT_EQ(dialog.GetImagesToProcess(), expectedImages);
            // "Selected images" is preselected only when a frame is selected. In these tests that
            // is exactly the case with one expected image, so the count stands in for the
            // selection.
            EXPECT_EQ(dialog.GetSelectedImagesButton().getToggleState(), expectedImages == 1);
            // With high false nothing is clicked, so the "low" expected in the first test is also
            // a check of the dialog's default.
            if (high)
                dialog.GetHighResolutionButton().setToggleState(true, juce::sendNotificationSync);
            juce::TextButton* button = ok ? dialog.GetOkButton() : dialog.GetCancelButton();
            ScriptedModalService::PressButton(dialog, button->getButtonText());
        });
    }

    // "(none)" means that the frame has no description interface, while an empty string means that
    // it has one with no text. Tests for untouched frames expect the empty string.
    std::string AltText(const KelPageItem& frame) const
    {
        const hs::InterfacePtr<hs::IDescription> description(frame.GetUIDRef(), hs::IID_IDESCRIPTION);
        return description ? description->GetDescription().GetUTF8String() : std::string("(none)");
    }

    // A missing element gives "(none)", so the comparison fails with a readable message and no
    // null pointer is dereferenced.
    static std::u16string Text(const XERCES_CPP_NAMESPACE::DOMElement* element)
    {
        return element != nullptr ? std::u16string(element->getTextContent()) : u"(none)";
    }

    // Reduces the recorded calls to the first three arguments of each NotifyNodeSelected, joined
    // by slashes, in call order. Calls with other names are skipped.
    std::vector<std::string> Notified() const
    {
        std::vector<std::string> notified;
        for (const RecordedCall& call : tagUtils_->Calls())
            if (call.name == "NotifyNodeSelected")
                notified.push_back(call.arguments[0] + "/" + call.arguments[1] + "/" + call.arguments[2]);
        return notified;
    }

    // $HOME before the client reads the client configuration.
    TestTemporaryHome home_{TestTemporaryHome::kAsHome};
    SimJsonPeer peer_;
    AIImageDescription client_;
    FixtureContentManager* manager_ = nullptr;
    // The tests compare its reference count with 1 after a pass; a higher number means that the
    // pass kept a reference.
    KelXMLContent* content_ = nullptr;
    KelDocument document_;
    ScriptedModalService modal_;
    std::vector<KelPageItem> frames_;
};

// Five frames, of which only the first and the last qualify. Each of the three between them breaks
// a single condition, so a filter that is lost shows up as an extra request.
TEST_F(ZelImageDescriptionTest, QualifyingFramesAreSentWithTheirCaptionsAndTheAnswersWrittenBack)
{
    const KelPageItem created = AddImageFrame(kEi, 101, 3);
    AddImageFrame(kEi, 100, 8);       // EI type 100: never sent
    AddImageFrame(kOtherEi, 101, 3);  // content not checked out
    AddImageFrame(kEi, 101, 11);      // not exactly "true"
    const KelPageItem existing = AddImageFrame(kEi, 101, 8);
    // Replies are used up in the order they are pushed: the first goes to the frame of image 3,
    // the second to that of image 8.
    peer_.Push(SimJsonReply::Content("A red square."));
    // C3 A9 is é in UTF-8. The space after it also ends the hex escape, which would otherwise
    // swallow any following hex digit.
    peer_.Push(SimJsonReply::Content("Caf\xC3\xA9 bar"));
    AnswerDialog(2, false, true);

    ZelImageDescription(document_, client_).Generate();

    const std::vector<SimJsonRequest> requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const json first = json::parse(requests[0].body);
    EXPECT_EQ(first["messages"][0]["content"][0]["text"], "Describe. Context: First caption\nSecond caption\n")
        << "the tagged captions, each followed by a line feed; the untagged one adds nothing";
    EXPECT_EQ(first["messages"][0]["content"][1]["image_url"]["detail"], "low");
    const std::string url = first["messages"][0]["content"][1]["image_url"]["url"];
    const std::string prefix = "data:image/jpeg;base64,";
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test. It is an ASSERT because the substr below relies on it.
    ASSERT_EQ(url.rfind(prefix, 0), 0u);
    Magick::Blob blob;
    // Passing a string to base64 decodes it into the blob, so the image is read from the very
    // bytes that were sent.
    blob.base64(url.substr(prefix.size()));
    Magick::Image image;
    image.read(blob);
    EXPECT_EQ(image.magick(), "JPEG");
    EXPECT_EQ(image.columns(), 512u) << "100 x 50 points at low resolution: the long side 512 pixels";
    // The proportions are kept: 512 * 50 / 100 = 256.
    EXPECT_EQ(image.rows(), 256u);
    EXPECT_EQ(json::parse(requests[1].body)["messages"][0]["content"][0]["text"], "Describe.") << "no captions";

    // A description element was made for picture 2 before the first call: the schema's ALT, node 21.
    const XERCES_CPP_NAMESPACE::DOMElement* made = content_->FindNodeById(21);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::u16string(made->getTagName()), u"ALT");
    EXPECT_EQ(std::u16string(made->getParentNode()->getNodeName()), u"PICTURE");
    EXPECT_EQ(std::u16string(made->getAttribute(u"isAIImageDescription")), u"true");
    EXPECT_EQ(Text(made), u"A red square.");
    EXPECT_EQ(Text(content_->FindNodeById(9)), u"Caf\u00E9 bar") << "the UTF-8 answer stored as UTF-16";
    EXPECT_TRUE(content_->IsModified());
    EXPECT_EQ(AltText(created), "A red square.");
    // This frame points to image 8 as the last one does, but its EI type is 100. It stays empty
    // although a description for that image was written.
    EXPECT_EQ(AltText(frames_[1]), "");
    // The last part is the id of the description element, 21 and 9, not that of the image, 3 and
    // 8.
    EXPECT_EQ(Notified(), (std::vector<std::string>{"6/100/21", "6/100/9"}));

    for (const FixtureContentManager::ContentRequest& request : manager_->Requests())
        EXPECT_NE(request.id, kOtherEi) << "the content of an EI not checked out is not even asked for";
    EXPECT_EQ(content_->GetRefCount(), 1) << "every content obtained is released";
    EXPECT_EQ(AltText(existing), "Caf\xC3\xA9 bar");
}

TEST_F(ZelImageDescriptionTest, TheDialogFollowsTheSelectionAndCancelSendsNothing)
{
    const KelPageItem first = AddImageFrame(kEi, 101, 3);
    const KelPageItem second = AddImageFrame(kEi, 101, 8);
    // Nothing is selected yet, so the dialog must offer both frames.
    AnswerDialog(2, false, false);
    ZelImageDescription(document_, client_).Generate();

    const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    // From here one frame is selected, so the next dialog must count 1 and preselect "selected
    // images".
    ASSERT_EQ(scrap->SelectPageItem(second.GetUIDRef()), hs::kSuccess);
    AnswerDialog(1, true, true);
    ZelImageDescription(document_, client_).Generate();

    const std::vector<SimJsonRequest> requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 1u) << "only the selected frame, and nothing after Cancel";
    EXPECT_EQ(json::parse(requests[0].body)["messages"][0]["content"][1]["image_url"]["detail"], "high");
    // No reply was pushed in this test; "ok" is what the peer answers with an empty queue.
    EXPECT_EQ(AltText(second), "ok");
    EXPECT_EQ(AltText(first), "");
    ASSERT_EQ(modal_.Requests().size(), 2u);
    EXPECT_EQ(modal_.Requests()[0].title, "AI image description");
}

TEST_F(ZelImageDescriptionTest, AFailingServiceKeepsTheFirstDescriptionAndReleasesTheContents)
{
    // The frame with the existing description 9 comes first, so the success precedes the failure
    // and there is a finished result that the exception must not undo.
    const KelPageItem first = AddImageFrame(kEi, 101, 8);
    AddImageFrame(kEi, 101, 3);
    peer_.Push(SimJsonReply::Content("Kept."));
    peer_.Push(SimJsonReply::Status(500));
    AnswerDialog(2, false, true);

    // The failure leaves Generate as an exception. The checks below cover what was done before it
    // and what was cleaned up while it passed through.
    EXPECT_THROW(ZelImageDescription(document_, client_).Generate(), VyAIException);

    EXPECT_EQ(peer_.Requests().size(), 2u);
    EXPECT_EQ(Text(content_->FindNodeById(9)), u"Kept.");
    EXPECT_EQ(AltText(first), "Kept.");
    EXPECT_EQ(content_->GetRefCount(), 1) << "the contents are released on the way out";
    std::vector<std::string> progress;
    // Only lines starting with "task " are compared, so other progress entries can't become the
    // first or last one.
    for (const std::string& text : host_.GetJournal().Texts("progress"))
        if (text.rfind("task ", 0) == 0)
            progress.push_back(text);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "task open \"Generating image descriptions...\" tasks 2");
    EXPECT_EQ(progress.back(), "task close") << "the progress bar closed on the way out";
}

} // namespace image_description_test
