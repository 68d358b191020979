// The shading of untagged lines and the tag marks, over a fixture story of tagged and untagged runs
// on four composed lines, drawn on a recording port.

#include "ui/shell/CVyKelTextAdornment.h"
#include "ui/shell/ZelGlobalTextAdornment.h"
#include "ui/shell/ZelPluginIDs.h"

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "TestTemporaryHome.h"
#include "commonZi/KelDocument.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/DrawEvents.h"
#include "host/journal/Journal.h"
#include "host/drawing/RecordingPort.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/Composer.h"
#include "session/ZelLoginData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace text_adornments_test
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The two adornments' classes as in the plug-in's resources.
class AdornmentPlugIn
{
public:
    // The plug-in stores the address of resources_ while it is still empty, and the body then
    // fills it. That works because the host reads it only when LoadPlugIn is called, and because
    // the object is not copied or moved afterwards.
    AdornmentPlugIn() : plugin_(&resources_)
    {
        resources_.id = hs::PluginID(0x7F107E11);
        resources_.name = "text-adornments-test";
        // The shading boss carries a service provider next to its adornment, while the tag-mark
        // boss has the adornment interface only.
        resources_.bosses = {{kZelGlobalTextAdornmentBoss,
                              {{hs::IID_IK2SERVICEPROVIDER, kZelGTAServiceProviderImpl},
                               {hs::IID_IGLOBALTEXTADORNMENT, kZelGlobalTextAdornmentImpl}}},
                             {kZelTagMarkAdornmentBoss, {{hs::IID_ITEXTADORNMENT, kCVyKelTextAdornmentImpl}}}};
        // Only the global adornment is announced as a service.
        resources_.serviceProviders = {{kZelGlobalTextAdornmentBoss}};
    }
    // Points into this object, which has to stay alive for as long as the host has the plug-in
    // loaded.
    hs::IPlugIn* Get() { return &plugin_; }

private:
    // Declared before plugin_, which holds its address.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
};

// Formats numbers as the recorded calls are spelled: %g drops trailing zeros, so 5.0 becomes "5"
// and 0.2 stays "0.2".
std::string Figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Lines of 10 characters at x 5, 12 points high from y 100, each glyph 6 points wide; the last
// line also holds the story's final character (glyph -1, 3 points wide).
constexpr double kLineX = 5;
constexpr double kLineTop = 100;
constexpr double kLineHeight = 12;
// Ten glyphs of 6 points. The 3 points of the final character are left out, since neither the
// shading nor the closing bracket reaches over it.
constexpr double kTextWidth = 60;

// With the model plug-in, when asked: the story "0123456789" x 4, tag A (second value 6) over the
// first three lines, tag Z (second value 0) at the start of the fourth; a page document.
class TextAdornmentsTest : public ::testing::Test
{
protected:
    // The flag is settled at construction because SetUp, which depends on it, runs before the test
    // body.
    explicit TextAdornmentsTest(bool withModel = true) : withModel_(withModel) {}

    // Builds the story and hands out composed lines made by hand, so the expected coordinates do
    // not depend on the host's composer. Shade and Marks then draw one such line on a port of
    // their own and return the recorded calls.
    void SetUp() override
    {
        ::setenv("HOME", home_.Path().c_str(), 1);
        // Loaded ahead of the adornments. Tags, preferences and login data are used only if it is
        // there, which is why the block further down is conditional too.
        if (withModel_)
            ASSERT_TRUE(host_.LoadPlugIn(ZEL_MODEL_PLUGIN_FILE));
        ASSERT_TRUE(host_.LoadPlugIn(plugin_.Get()));
        doc_ = std::make_unique<hs::DocBuilder>();
        text_ = std::make_unique<hs::TextBuilder>(*doc_);
        story_ = text_->AddStory("0123456789012345678901234567890123456789");
        if (withModel_) {
            KelDocument(doc_->GetDocument()).SetDocType(1);
            // The arguments are start and length, so this covers characters 0 to 29. The temporary
            // tag lives until the call has returned.
            text_->ApplyAttribute(story_, 0, 30, Tag(L"A", 6).get());
            // Covers 30 to 34, leaving 35 to 39 without a tag. The second value 0 makes the
            // shading treat even the tagged half as untagged.
            text_->ApplyAttribute(story_, 30, 5, Tag(L"Z", 0).get());
            // Both preferences start switched on, so a test that expects nothing to be drawn has
            // to switch one off or pass a flag.
            Preferences()->SetShowUntaggedText(true);
            Preferences()->SetHighlightTags(true);
            const hs::InterfacePtr<IZelLoginData> login(hs::Host::Get()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
            ASSERT_TRUE(login);
            // The shading colour. Its bytes 0x33, 0x66 and 0xCC divided by 255 give the 0.2, 0.4
            // and 0.8 in the expected rgb call.
            login->SetTextAdornmentSetting(0x3366CC);
            ZelLoginData::GetInstance().Attach();
        }
        // Counts the story's final character as well: 40 digits make 41, so the fourth line spans
        // 41 - 30 = 11.
        const hs::int32 total = text_->Model(story_)->TotalLength();
        for (int i = 0; i < 4; ++i)
            lines_.push_back(MakeLine(i, i * 10, i == 3 ? total - 30 : 10, false));
        // Created directly, without the service registry, so the drawing tests do not depend on
        // how the host finds the adornment.
        global_.reset(hs::CreateObject2<hs::IGlobalTextAdornment>(kZelGlobalTextAdornmentBoss));
        marks_.reset(hs::CreateObject2<hs::ITextAdornment>(kZelTagMarkAdornmentBoss));
        ASSERT_TRUE(global_);
        ASSERT_TRUE(marks_);
    }

    void TearDown() override
    {
        // Called in the variant without the model plug-in too, where nothing was attached.
        ZelLoginData::GetInstance().Detach();
        // Every interface pointer into the plug-in and the document is released before its owner
        // goes: adornments and lines first, then the text builder, which was made from the
        // document builder, then the document.
        global_.reset();
        marks_.reset();
        lines_.clear();
        text_.reset();
        doc_.reset();
        // Last, but still explicit: plugin_ is declared after host_ and would be destroyed before
        // it, so the host is shut down while the plug-in object still exists.
        host_->ShutDown();
    }

    // Tags made here differ only in name and second value; the other two values are fixed. Two
    // calls with equal arguments give separate objects with equal contents, which the tests on
    // joined runs make use of.
    hs::InterfacePtr<IVyKelDataTagTextAttr> Tag(const wchar_t* name, hs::int32 value2)
    {
        hs::InterfacePtr<IVyKelDataTagTextAttr> tag(hs::CreateObject2<IVyKelDataTagTextAttr>(hs::ClassID(0xC1A09)));
        EXPECT_TRUE(tag);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is
        // reported here and the pointer guarded by hand.
        if (tag)
            tag->Set(hs::PMString(std::wstring(name)), 7, value2, 100);
        return tag;
    }

    // Fetched anew from the workspace on each call, so a test changes the very settings that the
    // next draw will read.
    hs::InterfacePtr<IVyKelPreferences> Preferences()
    {
        return hs::InterfacePtr<IVyKelPreferences>(hs::Host::Get()->GetWorkspaceRef(), IVyKelPreferences::kDefaultIID);
    }

    // Places the line by its index: index 3 gives top 136, bottom 148 and baseline 146. Start and
    // span tie it to the story's characters and are independent of the geometry.
    hs::InterfacePtr<hs::IComposedLine> MakeLine(int index, hs::int32 start, hs::int32 span, bool special)
    {
        hs::InterfacePtr<hs::IComposedLine> line(hs::CreateObject2<hs::IComposedLine>(hs::kComposedLineBoss));
        hs::text::ComposedLine composed;
        composed.start = start;
        composed.span = span;
        composed.left = kLineX;
        composed.top = kLineTop + kLineHeight * index;
        composed.bottom = composed.top + kLineHeight;
        composed.baseline = composed.bottom - 2;
        hs::IComposedLine::Setup setup;
        setup.story = hs::UIDRef(doc_->GetDataBase(), story_);
        setup.lineIndex = index;
        setup.flagged = special;
        // Always ten digits, whatever the span, so a line made for a shorter range still has the
        // full text width.
        for (int i = 0; i < 10; ++i) {
            setup.glyphs.push_back('0' + i);
            setup.advances.push_back(6);
        }
        // Only a span above 10 includes the story's final character, which adds glyph -1 with an
        // advance of its own.
        if (span > 10) {
            setup.glyphs.push_back(-1);
            setup.advances.push_back(3);
        }
        line->Set(composed, setup);
        return line;
    }

    // Uses a new port per call, so the result holds this draw's calls only and an empty list means
    // nothing was drawn.
    std::vector<std::string> Shade(hs::IComposedLine* line, hs::int32 flags = 0)
    {
        hs::RecordingPort port;
        hs::GraphicsData graphics{&port, nullptr};
        // The glyph run is a second interface of the line object, not a separate object to keep in
        // step.
        const hs::InterfacePtr<hs::IGlyphRun> run(line, hs::IID_IGLYPHRUN);
        global_->Draw(&graphics, flags, line, nullptr, run.get());
        return port.Calls();
    }

    // The same as Shade for the tag marks, whose Draw takes one more argument, passed as null.
    std::vector<std::string> Marks(hs::IComposedLine* line, hs::int32 flags = 0)
    {
        hs::RecordingPort port;
        hs::GraphicsData graphics{&port, nullptr};
        const hs::InterfacePtr<hs::IGlyphRun> run(line, hs::IID_IGLYPHRUN);
        marks_->Draw(&graphics, flags, line, nullptr, run.get(), nullptr);
        return port.Calls();
    }

    // Spells out the calls for one bracket: a bar 2 points wide over the line's height, then a
    // tick along its top and one along its bottom, all filled as one path. A tick starts at the
    // side of the bar that faces tickTo: for x 5 and tickTo 12 it runs from 7 to 12, for x 63 and
    // tickTo 58 from 63 to 58.
    static std::vector<std::string> Bracket(double x, double top, double tickTo)
    {
        const double bottom = top + kLineHeight;
        return {"4 new path 9",
                "5 move to " + Figure(x) + " " + Figure(top),
                "7 line to " + Figure(x + 2) + " " + Figure(top),
                "7 line to " + Figure(x + 2) + " " + Figure(bottom),
                "7 line to " + Figure(x) + " " + Figure(bottom),
                "7 line to " + Figure(x) + " " + Figure(top),
                "10 close path",
                "5 move to " + Figure(tickTo < x ? x : x + 2) + " " + Figure(top),
                "7 line to " + Figure(tickTo) + " " + Figure(top),
                "10 close path",
                "5 move to " + Figure(tickTo < x ? x : x + 2) + " " + Figure(bottom),
                "7 line to " + Figure(tickTo) + " " + Figure(bottom),
                "10 close path",
                "30 rgb 1 0 0",
                "39 fill path"};
    }
    // The bar starts at the line's left edge, with ticks pointing right to 12.
    static std::vector<std::string> Opening(int line)
    {
        return Bracket(kLineX, kLineTop + kLineHeight * line, kLineX + 7);
    }
    // The bar ends flush with the text: 5 + 60 - 2 = 63, so it covers 63 to 65, and the ticks
    // point left to 58.
    static std::vector<std::string> Closing(int line)
    {
        const double xe = kLineX + kTextWidth - 2;
        return Bracket(xe, kLineTop + kLineHeight * line, xe - 5);
    }

    bool withModel_;
    TestTemporaryHome home_;
    hs::TestHost host_;
    AdornmentPlugIn plugin_;
    std::unique_ptr<hs::DocBuilder> doc_;
    std::unique_ptr<hs::TextBuilder> text_;
    // Stays invalid until SetUp has added the story.
    hs::UID story_ = hs::kInvalidUID;
    // Indexed by line number; entry i covers the characters from i * 10.
    std::vector<hs::InterfacePtr<hs::IComposedLine>> lines_;
    hs::InterfacePtr<hs::IGlobalTextAdornment> global_;
    hs::InterfacePtr<hs::ITextAdornment> marks_;
};

// The fill rectangle starts at the line's bottom, 148, and has the height -12, so it reaches up to
// 136. Its width is 60 and not 63 because the final glyph is skipped.
TEST_F(TextAdornmentsTest, ShadesOnlyUntaggedLinesWithTheLinesGeometry)
{
    EXPECT_EQ(global_->GetPriority(), -1073741824);
    const std::vector<std::string> shaded = {"30 rgb 0.2 0.4 0.8", "58 fill rect 5 148 60 -12"};
    EXPECT_THAT(Shade(lines_[0].get()), ElementsAre()) << "tagged";
    EXPECT_THAT(Shade(lines_[2].get()), ElementsAre()) << "tagged";
    EXPECT_THAT(Shade(lines_[3].get()), ElementsAreArray(shaded)) << "a tag whose second value is 0 counts as untagged; "
                                                                      "the trailing glyph -1 is not counted";
    // Each of the two flags is tried alone and is enough to stop the shading of a line that was
    // shaded just before.
    EXPECT_THAT(Shade(lines_[3].get(), 0x200), ElementsAre());
    EXPECT_THAT(Shade(lines_[3].get(), 0x1000), ElementsAre());
}

// The provider is queried from the adornment itself, which works because both interfaces sit on
// the same boss.
TEST_F(TextAdornmentsTest, TheProviderAnnouncesTheGlobalTextAdornmentService)
{
    const hs::InterfacePtr<hs::IK2ServiceProvider> provider(global_.get(), hs::IID_IK2SERVICEPROVIDER);
    ASSERT_TRUE(provider);
    hs::PMString name;
    provider->GetName(&name);
    EXPECT_EQ(name.GetUTF8String(), "ZelGTAServiceProvider");
    EXPECT_EQ(provider->GetServiceID(), hs::ServiceID(0x20D));
    EXPECT_TRUE(global_->Answer4());
    EXPECT_EQ(global_->Answer6(), 0);
    EXPECT_TRUE(global_->Answer7());
    EXPECT_EQ(global_->Answer8(), 0);
}

// Changes one condition at a time. The preference is switched on again before the document type
// changes, so the second refusal can only come from the type.
TEST_F(TextAdornmentsTest, IsActiveOnlyInPageDocumentsWithThePreferenceOn)
{
    const hs::InterfacePtr<hs::ITextModel> story = text_->Model(story_);
    EXPECT_TRUE(global_->IsActive(story.get()));
    Preferences()->SetShowUntaggedText(false);
    EXPECT_FALSE(global_->IsActive(story.get()));
    Preferences()->SetShowUntaggedText(true);
    KelDocument(doc_->GetDocument()).SetDocType(2);
    EXPECT_FALSE(global_->IsActive(story.get()));
    // A null story must be answered with false, not dereferenced.
    EXPECT_FALSE(global_->IsActive(nullptr));
}

TEST_F(TextAdornmentsTest, ATagRunOverThreeLinesGetsItsBracketsOnItsFirstAndLastLines)
{
    EXPECT_EQ(marks_->GetPriority(), -1073774592);
    EXPECT_THAT(Marks(lines_[0].get()), ElementsAreArray(Opening(0)));
    EXPECT_THAT(Marks(lines_[1].get()), ElementsAre());
    EXPECT_THAT(Marks(lines_[2].get()), ElementsAreArray(Closing(2)));
    // The story's last line: its tag run (tag Z, 30 to 35) starts on it, and the story ends on it.
    std::vector<std::string> last = Opening(3);
    // The fourth line gets both brackets in one draw, the opening one first. The run of tag Z ends
    // at 35, inside the line, but the closing bracket still stands at the end of the text.
    const std::vector<std::string> closing = Closing(3);
    last.insert(last.end(), closing.begin(), closing.end());
    EXPECT_THAT(Marks(lines_[3].get()), ElementsAreArray(last));
}

// The line starts at 36, one character after the untagged stretch began at 35, so no run starts
// with it and the opening bracket is missing. The closing one comes from the story's end alone.
TEST_F(TextAdornmentsTest, TheStorysLastLineGetsTheClosingBracketEvenUntagged)
{
    const hs::int32 total = text_->Model(story_)->TotalLength();
    // An untagged last line.
    const hs::InterfacePtr<hs::IComposedLine> line = MakeLine(3, 36, total - 36, false);
    EXPECT_THAT(Marks(line.get()), ElementsAreArray(Closing(3)));
}

TEST_F(TextAdornmentsTest, NeighbouringRunsWithAnEqualTagJoinTheRunOthersDoNot)
{
    // Lines 0 and 1 now carry two different tags: each is a run of its own.
    text_->ApplyAttribute(story_, 10, 10, Tag(L"B", 6).get());
    std::vector<std::string> both = Opening(0);
    const std::vector<std::string> closing = Closing(0);
    both.insert(both.end(), closing.begin(), closing.end());
    EXPECT_THAT(Marks(lines_[0].get()), ElementsAreArray(both));
    // A second tag equal to A on line 2 only: line 2's run is joined with nothing before it (B).
    text_->ApplyAttribute(story_, 20, 10, Tag(L"A", 6).get());
    std::vector<std::string> line2 = Opening(2);
    const std::vector<std::string> closing2 = Closing(2);
    line2.insert(line2.end(), closing2.begin(), closing2.end());
    EXPECT_THAT(Marks(lines_[2].get()), ElementsAreArray(line2));
}

// The size change cuts the text into three attribute runs at 10 and 20. The expected marks are
// those of the undivided tag, so run borders with equal tags on both sides must be skipped.
TEST_F(TextAdornmentsTest, RunsOfTheSameTagSplitByAnotherAttributeStayOneTagRun)
{
    text_->ApplyAttribute(story_, 10, 10, hs::TextBuilder::IntAttribute(hs::kTextAttrSizeBoss, 14).get());
    EXPECT_THAT(Marks(lines_[0].get()), ElementsAreArray(Opening(0)));
    EXPECT_THAT(Marks(lines_[1].get()), ElementsAre());
    EXPECT_THAT(Marks(lines_[2].get()), ElementsAreArray(Closing(2)));
}

// The stroke replaces the brackets: a single line at x 5 from the top, 100, to the baseline, 110,
// although the line does start a tag run.
TEST_F(TextAdornmentsTest, ASpecialLineGetsTheSingleStrokeOnly)
{
    const hs::InterfacePtr<hs::IComposedLine> line = MakeLine(0, 0, 10, true);
    EXPECT_THAT(Marks(line.get()), ElementsAre("4 new path 2", "5 move to 5 100", "7 line to 5 110", "10 close path",
                                               "17 line width 15", "30 rgb 1 0 0", "41 stroke path"));
}

TEST_F(TextAdornmentsTest, PrintingAndHighlightingOffDrawNoMarks)
{
    EXPECT_THAT(Marks(lines_[0].get(), 0x200), ElementsAre());
    EXPECT_THAT(Marks(lines_[0].get(), 0x1000), ElementsAre());
    Preferences()->SetHighlightTags(false);
    EXPECT_THAT(Marks(lines_[0].get()), ElementsAre());
}

// Goes the whole way through the host: a real frame, lines from the real composer, and adornments
// found by the host itself.
TEST_F(TextAdornmentsTest, TheHostDrawsBothAdornmentsInAViewOnScreenOnly)
{
    const hs::UID spread = doc_->AddSpread(1);
    text_->AddTextFrame(spread, hs::PMRect{20, 20, 120, 300}, story_);
    // Counts the calls that begin with the prefix. rfind with position 0 can match only at the
    // very start of the string.
    const auto count = [](const std::vector<std::string>& calls, const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    };
    const std::vector<std::string> screen = hs::DrawView(doc_->GetDocument(), spread, hs::DrawMode::kScreen);
    // At least one, since the number of lines depends on how the host composes the story in the
    // frame.
    EXPECT_GE(count(screen, "58 fill rect"), 1) << ::testing::PrintToString(screen);
    EXPECT_GE(count(screen, "39 fill path"), 1) << ::testing::PrintToString(screen);
    EXPECT_TRUE(host_.GetJournal().Contains("adornment", "global")) << "the shading came through the service";
    // The same spread drawn once more, so the missing calls are due to the print mode and not to
    // the content.
    const std::vector<std::string> printed = hs::DrawView(doc_->GetDocument(), spread, hs::DrawMode::kPrint);
    EXPECT_EQ(count(printed, "58 fill rect"), 0);
    EXPECT_EQ(count(printed, "39 fill path"), 0);
}

// Without the model plug-in: no preferences, no tags.
class TextAdornmentsWithoutModelTest : public TextAdornmentsTest
{
protected:
    // Makes SetUp skip the model plug-in and, with it, the tags, the preferences, the document
    // type and the login data.
    TextAdornmentsWithoutModelTest() : TextAdornmentsTest(false) {}
};

TEST_F(TextAdornmentsWithoutModelTest, WithoutPreferencesTheMarksAreDrawnAndNothingIsShaded)
{
    // An untagged first line: the run [0, 1) starts where the line does.
    EXPECT_THAT(Marks(lines_[0].get()), ElementsAreArray(Opening(0)));
    // Missing preferences count differently for the two adornments: the marks are drawn as if
    // highlighting were on, while the shading stays inactive.
    EXPECT_FALSE(global_->IsActive(text_->Model(story_).get()));
}

} // namespace text_adornments_test
