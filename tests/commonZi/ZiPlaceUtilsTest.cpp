/*
 * Exercises placing an image file into a frame or onto a layer, replacing story text by range or
 * by search, reading text as UTF-8, querying links and exporting a table as PNG. The tests work on
 * a PlaceDocument, which brings up a temporary folder, a test host and the document builders, and
 * they make frames and stories through those builders. Results are read back from the document
 * itself. The host's journal shows which commands and sequences ran, and the global error code
 * shows whether a failure was left pending.
 */
#include "commonZi/ZiPlaceUtils.h"

#include "common/ScopedTempFolder.h"
#include "common/VyTextUtils.h"
#include "GmCommand.h"
#include "TinyPng.h"
#include "host/base/IDFile.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkObject.h"
#include "host/links/ILinkUtils.h"
#include "host/links/IPlaceGun.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/findchange/IFindChangeOptions.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// "width height format" of an image file as GraphicsMagick's own command reads it.
std::string IdentifyImage(const std::filesystem::path& file)
{
    // The three fields come back as one text such as "200 120 PNG", so a caller can check size and
    // format in a single comparison.
    return zitest::RunGm("identify -format '%w %h %m' '" + file.string() + "'");
}

// The order of the data members matters here: the host has to exist before the builder makes a
// document in it, and the text builder is constructed from the document builder.
class PlaceDocument {
public:
    PlaceDocument()
        : text(builder)
    {
    }

    hs::IDataBase* Db() const { return builder.GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(Db(), uid); }
    hs::UID Spread() const { return builder.GetSpreads().front(); }
    hs::UID Frame() { return builder.AddFrame(Spread(), {0, 0, 100, 100}); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // bytes are on disk before the IDFile is returned. Writing a name again replaces the earlier
    // file.
    hs::IDFile WriteFile(const std::string& name, const std::vector<unsigned char>& bytes = kTinyPng) const
    {
        const std::filesystem::path path = folder_.Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return hs::IDFile(path);
    }

    std::vector<hs::UID> Children(hs::UID item) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(item), hs::IID_IHIERARCHY)->GetChildren();
    }
    bool GunLoaded() const { return hs::InterfacePtr<hs::IPlaceGun>(Ref(Db()->GetRootUID()), hs::IID_IPLACEGUN)->IsLoaded(); }
    // Returns option 1 and option 2 in that order, compared with kFalse so that they become plain
    // bools that fit std::make_pair.
    std::pair<bool, bool> ImportOptions(hs::UID object) const
    {
        hs::InterfacePtr<hs::ILinkObject> link(Ref(object), hs::IID_ILINKOBJECT);
        return {link->GetImportOption1() != hs::kFalse, link->GetImportOption2() != hs::kFalse};
    }
    // TotalLength also counts the story's closing end character, so the range stops one short of
    // it. "Hello world" has 11 characters and a total length of 12, which gives the range 0 to 11.
    std::string Text(hs::UID story) const
    {
        hs::InterfacePtr<hs::ITextModel> model(Ref(story), hs::IID_ITEXTMODEL);
        return GetStoryTextUTF8(Ref(story), 0, model->TotalLength() - 1);
    }
    std::filesystem::path Folder() const { return folder_.Path(); }
    hs::Journal& Journal() { return host_.GetJournal(); }
    hs::Faults& Faults() { return host_->GetFaults(); }

private:
    // Declared first and therefore destroyed last, so the folder outlives the host and the
    // builders that use files in it.
    ScopedTempFolder folder_;
    hs::TestHost host_;

public:
    // These two stay below host_ and in this order: members are constructed as declared, and text
    // takes a reference to an already constructed builder.
    hs::DocBuilder builder;
    hs::TextBuilder text;
};

TEST(ZiPlaceUtilsTest, PlacingIntoAFrameIsOneStepAndLeavesNothingLoaded)
{
    PlaceDocument doc;
    const hs::UID frame = doc.Frame();
    const hs::IDFile png = doc.WriteFile("red.png");
    // Drops the entries made while the document and frame were built, so the sequence list below
    // holds the placement alone.
    doc.Journal().Clear();
    // With a frame given, no parent and no points are needed.
    const hs::UID placed = PlaceFileIntoFrame(doc.Db(), png, frame, hs::kInvalidUID, {});
    ASSERT_NE(placed, hs::kInvalidUID);
    EXPECT_EQ(doc.Children(frame), std::vector<hs::UID>{placed});
    EXPECT_FALSE(doc.GunLoaded());
    // One begin at depth 1 and one end mean that the whole placement ran inside a single outer
    // sequence. A second or nested sequence would add entries and fail the comparison.
    EXPECT_EQ(doc.Journal().Texts("sequence"), (std::vector<std::string>{"begin depth 1", "end \"\" result 0"}));
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
    EXPECT_TRUE(HasLinkedResource(doc.Ref(frame)));
    EXPECT_EQ(doc.ImportOptions(placed), std::make_pair(true, true)) << "an empty frame places with both options";
}

TEST(ZiPlaceUtilsTest, TheImportOptionsComeFromTheLinkOfTheContentBeingReplaced)
{
    PlaceDocument doc;
    const hs::IDFile png = doc.WriteFile("red.png");

    const hs::UID story = doc.text.AddStory("Words");
    const hs::UID textFrame = doc.text.AddTextFrame(doc.Spread(), {0, 0, 100, 100}, story);
    // The options are set on the story, not on the text frame, because the story is the content
    // being replaced. False and true differ from the true and true of an empty frame, so a
    // fallback to those defaults would show.
    hs::InterfacePtr<hs::ILinkObject>(doc.Ref(story), hs::IID_ILINKOBJECT)->SetImportOptions(hs::kFalse, hs::kTrue);
    const hs::UID intoText = PlaceFileIntoFrame(doc.Db(), png, textFrame, hs::kInvalidUID, {});
    ASSERT_NE(intoText, hs::kInvalidUID);
    EXPECT_EQ(doc.ImportOptions(intoText), std::make_pair(false, true)) << "the story's options";

    const hs::UID frame = doc.Frame();
    const hs::UID old = doc.builder.AddPlacedFile(frame, doc.WriteFile("old.png"));
    // The pair is the reverse of the one used for the story, so swapped options or values carried
    // over from the first placement would fail too.
    hs::InterfacePtr<hs::ILinkObject>(doc.Ref(old), hs::IID_ILINKOBJECT)->SetImportOptions(hs::kTrue, hs::kFalse);
    const hs::UID replaced = PlaceFileIntoFrame(doc.Db(), png, frame, hs::kInvalidUID, {});
    ASSERT_NE(replaced, hs::kInvalidUID);
    EXPECT_EQ(doc.ImportOptions(replaced), std::make_pair(true, false)) << "the former content's options";
}

TEST(ZiPlaceUtilsTest, PlacingWithoutAFrameNeedsAParentAndTwoPoints)
{
    PlaceDocument doc;
    const hs::IDFile png = doc.WriteFile("red.png");
    const hs::UID layer = doc.builder.GetSpreadLayer(doc.Spread());

    // Without a frame, the two points (10, 10) and (60, 40) and the layer as parent take its
    // place, and the returned item hangs directly under that layer.
    const hs::UID made = PlaceFileIntoFrame(doc.Db(), png, hs::kInvalidUID, layer, {{10, 10}, {60, 40}});
    ASSERT_NE(made, hs::kInvalidUID);
    EXPECT_EQ(hs::InterfacePtr<hs::IHierarchy>(doc.Ref(made), hs::IID_IHIERARCHY)->GetParentUID(), layer);

    // Each row lacks one of the two requirements and meets the other, so neither check can hide
    // behind the other.
    const struct {
        const char* what;
        hs::UID parent;
        std::vector<hs::PMPoint> points;
    } rows[] = {{"one point", layer, {{1, 1}}}, {"no parent", hs::kInvalidUID, {{1, 1}, {20, 20}}}};
    for (const auto& row : rows) {
        EXPECT_EQ(PlaceFileIntoFrame(doc.Db(), png, hs::kInvalidUID, row.parent, row.points), hs::kInvalidUID) << row.what;
        // Both rows share one document, so a file left in the gun or a pending error would carry
        // over into the next call.
        EXPECT_FALSE(doc.GunLoaded()) << row.what << ": the place gun is cleared";
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << row.what;
    }
}

TEST(ZiPlaceUtilsTest, AFileThatCannotBePlacedGivesZeroAndNoPendingError)
{
    PlaceDocument doc;
    const hs::UID frame = doc.Frame();
    // The first file does not exist. The second exists and has a .png name but holds the five
    // letters of "hello", so its failure has to come from the content.
    const struct {
        const char* what;
        hs::IDFile file;
    } rows[] = {{"missing", hs::IDFile(std::filesystem::path("/nonexistent/folder/red.png"))},
                {"not an image", doc.WriteFile("notes.png", {'h', 'e', 'l', 'l', 'o'})}};
    for (const auto& row : rows) {
        EXPECT_EQ(PlaceFileIntoFrame(doc.Db(), row.file, frame, hs::kInvalidUID, {}), hs::kInvalidUID) << row.what;
        // The caller learns of the failure from the returned kInvalidUID alone; a pending global
        // error could make later host commands fail.
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << row.what;
        EXPECT_TRUE(doc.Children(frame).empty()) << row.what;
    }
    // A null database is refused in the same way, even with a good file and a frame UID.
    EXPECT_EQ(PlaceFileIntoFrame(nullptr, doc.WriteFile("red.png"), frame, hs::kInvalidUID, {}), hs::kInvalidUID);
}

TEST(ZiPlaceUtilsTest, ReplaceTextRangeChecksBothRangesBeforeCopying)
{
    // The story's characters sit at 0 to 10 and its end character at 11. A range may finish at 11
    // but not include that character: source 6 with length 5 is "world", while length 6 is
    // refused. Destination start 11 with length 0 inserts just before the end character, and
    // length 1 there is refused. The result is 0 when the text was replaced and 1 when the
    // arguments were rejected.
    const struct {
        const char* what;
        hs::int32 sourceStart, sourceLength, destStart, destLength;
        int result;
        const char* destAfter;
    } rows[] = {
        {"replaces", 0, 5, 6, 5, 0, "Hello Hello"},
        {"destination length 0 inserts", 6, 5, 0, 0, 0, "worldHello world"},
        {"up to the last character", 6, 5, 11, 0, 0, "Hello worldworld"},
        {"source length 0", 0, 0, 0, 1, 1, "Hello world"},
        {"negative destination length", 0, 1, 0, -1, 1, "Hello world"},
        {"source reaching the end character", 6, 6, 0, 0, 1, "Hello world"},
        {"destination reaching the end character", 0, 1, 11, 1, 1, "Hello world"},
        {"start past the end", 12, 1, 0, 0, 1, "Hello world"},
        {"negative start", -1, 2, 0, 0, 1, "Hello world"},
    };
    for (const auto& row : rows) {
        // A fresh document for each row keeps one replacement from changing the text that the next
        // row starts from.
        PlaceDocument doc;
        const hs::UID source = doc.text.AddStory("Hello world");
        const hs::UID dest = doc.text.AddStory("Hello world");
        // Adding the stories may itself run commands, so the journal is emptied before the call
        // whose commands are counted.
        doc.Journal().Clear();
        EXPECT_EQ(ReplaceTextRange(doc.Ref(source), row.sourceStart, row.sourceLength, doc.Ref(dest), row.destStart,
                                   row.destLength),
                  row.result)
            << row.what;
        EXPECT_EQ(doc.Text(dest), row.destAfter) << row.what;
        // The source is copied, not moved, so it reads the same after successful and refused
        // calls.
        EXPECT_EQ(doc.Text(source), "Hello world") << row.what;
        // A refusal must come before the first command; otherwise the destination could lose its
        // old text without receiving the new.
        if (row.result == 1) {
            EXPECT_EQ(doc.Journal().Count("command"), 0u) << row.what << ": no command runs";
        }
    }
    PlaceDocument doc;
    const hs::UID story = doc.text.AddStory("Text");
    EXPECT_EQ(ReplaceTextRange(hs::UIDRef(), 0, 1, doc.Ref(story), 0, 0), 1) << "no source story";
    // The reference is valid but leads to a spread, which has no text to replace, so the result is
    // 1 as for a missing source.
    EXPECT_EQ(ReplaceTextRange(doc.Ref(story), 0, 1, doc.Ref(doc.Spread()), 0, 0), 1) << "the destination is no story";
}

TEST(ZiPlaceUtilsTest, ReplaceAllTextReplacesEveryKeyOfAMap)
{
    PlaceDocument doc;
    const hs::UID story = doc.text.AddStory("Dear <NAME>, your <ITEM> ships. <NAME>!");
    // The pairs stand in the key order of a sorted map, so <NAME> is searched last. The check of
    // the remaining find text below depends on that.
    const std::pair<std::wstring, std::wstring> tags[] = {{L"<ITEM>", L"bicycle"}, {L"<NAME>", L"Zo\u00EB"}};
    for (const auto& [tag, value] : tags)
        EXPECT_EQ(ReplaceAllText(tag, value, doc.Ref(story)), 0);
    // U+00EB takes the two bytes C3 AB in UTF-8. Both occurrences of <NAME> change in one call.
    EXPECT_EQ(doc.Text(story), "Dear Zo\xC3\xAB, your bicycle ships. Zo\xC3\xAB!");

    // The find settings belong to the session's workspace rather than to the document, so they
    // outlast the call and are read from there.
    hs::InterfacePtr<hs::IPMUnknown> workspace(hs::GetExecutionContextSession()->QueryWorkspace());
    hs::InterfacePtr<hs::IFindChangeOptions> settings(workspace.get(), hs::IID_IFINDCHANGEOPTIONS);
    EXPECT_EQ(settings->GetFindText().GetUTF8String(), "<NAME>") << "the settings stay in the session";
    EXPECT_EQ(settings->GetValue(hs::kFindChangeScopeCmdBoss), 3);
    EXPECT_EQ(settings->GetValue(hs::kFindChangeOption1CmdBoss), 0);
    EXPECT_EQ(settings->GetValue(hs::kFindChangeOption2CmdBoss), 1);

    // A target that offers nothing to search counts as success, so 0 does not prove that something
    // was replaced.
    EXPECT_EQ(ReplaceAllText(L"ships", L"sails", doc.Ref(doc.Spread())), 0) << "no scope for a spread";
}

TEST(ZiPlaceUtilsTest, ReplaceAllTextReturnsTheCodeOfAFailingSettingsCommand)
{
    PlaceDocument doc;
    const hs::UID story = doc.text.AddStory("one two");
    // Makes one of the commands that prepare the search fail, which has to stop the call before
    // the search itself.
    doc.Faults().FailCommandClass(hs::kFindChangeScopeCmdBoss);
    EXPECT_EQ(ReplaceAllText(L"one", L"1", doc.Ref(story)), 1) << "the failed command's result";
    EXPECT_EQ(doc.Journal().Count("find-change"), 0u) << "no replacement ran";
    // Puts the global error code back to success, so the injected failure does not reach the read
    // below or a later test.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    EXPECT_EQ(doc.Text(story), "one two");
}

TEST(ZiPlaceUtilsTest, StoryTextAsUtf8JoinsPairsAndReplacesLoneSurrogates)
{
    PlaceDocument doc;
    // The literal is split because a hex escape takes in all hex digits that follow: "\x80b" would
    // read the letter b as part of the number. In UTF-16 the story is a at 0, the surrogate pair
    // at 1 and 2, and b at 3.
    const hs::UID story = doc.text.AddStory("a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(GetStoryTextUTF8(doc.Ref(story), 0, 4), "a\xF0\x9F\x98\x80" "b");
    // The end position is exclusive, so 0 to 2 takes the letter and the first half of the pair.
    // The half becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(GetStoryTextUTF8(doc.Ref(story), 0, 2), "a\xEF\xBF\xBD") << "the high surrogate alone";
    EXPECT_EQ(GetStoryTextUTF8(doc.Ref(story), 2, 4), "\xEF\xBF\xBD" "b") << "the low surrogate alone";
    // A start behind the end gives empty text, as does a reference to no story.
    EXPECT_EQ(GetStoryTextUTF8(doc.Ref(story), 3, 2), "");
    EXPECT_EQ(GetStoryTextUTF8(hs::UIDRef(), 0, 4), "");
}

TEST(ZiPlaceUtilsTest, LinkQueriesOfLinkedAndEmbeddedContent)
{
    PlaceDocument doc;
    // A space and a non-ASCII letter cannot stand unescaped in a URI, so the comparison below also
    // covers the conversion of such names.
    const hs::IDFile png = doc.WriteFile("linked \u00E9.png");
    const hs::UID linked = doc.Frame();
    doc.builder.AddPlacedFile(linked, png);
    const hs::UID embedded = doc.Frame();
    // The same file is placed again, this time embedded, so a difference between the two frames
    // comes from the kind of link and not from the file.
    doc.builder.AddPlacedFile(embedded, png, true);
    const hs::UID empty = doc.Frame();

    hs::InterfacePtr<hs::ILinkUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    hs::URI uri;
    ASSERT_TRUE(utils->IDFileToURI(png, uri));
    EXPECT_EQ(GetLinkFileURI(doc.Ref(linked)), Utf8ToUtf16(uri.GetURI()));
    // Eight characters: the scheme, an empty host and the slash that starts an absolute path.
    EXPECT_EQ(GetLinkFileURI(doc.Ref(linked)).substr(0, 8), L"file:///");
    EXPECT_EQ(GetLinkFileURI(doc.Ref(embedded)), L"");
    EXPECT_EQ(GetLinkFileURI(doc.Ref(empty)), L"");

    EXPECT_TRUE(HasLinkedResource(doc.Ref(linked)));
    EXPECT_FALSE(HasLinkedResource(doc.Ref(empty)));

    // A second link to the same content.
    const hs::UID content = doc.Children(linked).front();
    hs::InterfacePtr<hs::ILinkManager> manager(doc.Ref(doc.Db()->GetRootUID()), hs::IID_ILINKMANAGER);
    hs::UIDList links(doc.Db());
    manager->GetLinksOfObject(content, links);
    // The new link takes over the resource of the first one and points at the same content, then
    // joins the link manager, so the content now has two links to one file.
    const hs::UID second = doc.builder.AddObject(hs::kLinkBoss);
    hs::InterfacePtr<hs::ILink>(doc.Ref(second), hs::IID_ILINK)
        ->Set(hs::InterfacePtr<hs::ILink>(links.GetRef(0), hs::IID_ILINK)->GetResource(), content);
    manager->AddLink(second);
    // Content with more than one link is reported as not linked, although the single link gave
    // true above.
    EXPECT_FALSE(HasLinkedResource(doc.Ref(linked))) << "two links";
}

TEST(ZiPlaceUtilsTest, ATableSnapshotIsWrittenAsPng)
{
    PlaceDocument doc;
    const hs::UID story = doc.text.AddStory("Table: ");
    doc.text.AddTextFrame(doc.Spread(), {100, 100, 500, 500}, story);
    // Two rows of 60 and two columns of 100 points.
    const hs::UID table = doc.text.AddTable(story, 7, 2, 2);
    // Two columns of 100 and two rows of 60 make 200 by 120 points, which at 72 per inch is as
    // many pixels. Scale 2 doubles both sides, and so does resolution 144, since 144 / 72 = 2.
    const struct {
        hs::PMReal scale;
        hs::PMReal resolution;
        const char* expected;
    } rows[] = {{1, 72, "200 120 PNG"}, {2, 72, "400 240 PNG"}, {1, 144, "400 240 PNG"}};
    for (const auto& row : rows) {
        const std::filesystem::path file = doc.Folder() / "table.png";
        ASSERT_TRUE(ExportTableSnapshotPng(doc.Ref(table), file.wstring(), row.scale, row.scale, row.resolution, 72))
            << row.scale << " " << row.resolution;
        EXPECT_EQ(IdentifyImage(file), row.expected) << row.scale << " " << row.resolution;
    }
}

TEST(ZiPlaceUtilsTest, AFailedTableSnapshotLeavesNoFile)
{
    PlaceDocument doc;
    const hs::UID story = doc.text.AddStory("Table: ");
    doc.text.AddTextFrame(doc.Spread(), {100, 100, 500, 500}, story);
    const hs::UID table = doc.text.AddTable(story, 7, 2, 2);
    const std::filesystem::path file = doc.Folder() / "huge.png";
    // Drawing fails: the snapshot would be far too large.
    EXPECT_FALSE(ExportTableSnapshotPng(doc.Ref(table), file.wstring(), 100000, 100000, 72, 72));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(ExportTableSnapshotPng(doc.Ref(story), file.wstring(), 1, 1, 72, 72)) << "not a table";
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder "no" does not exist and opening a file does not create it. Table and scale are
    // ones that export well, so the path alone causes the failure.
    EXPECT_FALSE(ExportTableSnapshotPng(doc.Ref(table), (doc.Folder() / "no" / "such.png").wstring(), 1, 1, 72, 72))
        << "the file cannot be opened";
}

} // namespace
