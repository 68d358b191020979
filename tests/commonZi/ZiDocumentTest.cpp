/*
 * Drives the document wrapper against a simulated host and checks its return values together with
 * the host's journal, which shows whether a file was written, a command issued or a task polled.
 * The fixture's helpers write a small document, close it and open it again from disk, so that it
 * has a path and a name; tests that need neither wrap the builder's document directly. Journal
 * entries accumulate for the life of the host, so a test compares with a count taken before the
 * call or reads the last entry. After several failing calls the global error code must still be
 * kSuccess.
 */
#include "commonZi/ZiDocument.h"

#include "common/ScopedTempFolder.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/IDFile.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/IDocument.h"
#include "host/journal/Faults.h"
#include "host/layout/LayoutIDs.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

class ZiDocumentTest : public ::testing::Test
{
protected:
    // Builds the path only and creates nothing, so a test can also name a file that does not
    // exist, such as missing.hsd.
    hs::IDFile File(const std::string& name) const { return hs::IDFile(folder_.Path() / name); }

    // A document of two pages written to the file and closed again (nothing of it stays open).
    hs::IDFile WriteDocument(const std::string& name,
                             hs::DocumentFile::Version version = hs::DocumentFile::kCurrentVersion)
    {
        hs::DocBuilder builder;
        // A new builder already has a spread, which other tests take with GetSpreads().front();
        // this call adds a further one.
        builder.AddSpread(1);
        const hs::IDFile file = File(name);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(builder.WriteFile(file, version));
        // The builder's own document would otherwise stay among the open documents, and the close
        // test, which expects none at its end, would find it there.
        ZiDocument(builder.GetDocument()).Close();
        return file;
    }

    ZiDocument OpenDocument(const std::string& name, bool withView = true)
    {
        ZiDocument document;
        EXPECT_TRUE(document.Open(WriteDocument(name).GetFullPath(), withView));
        return document;
    }

    // Sets the database's flag without touching the content. This is enough to give Save something
    // to write.
    static void MarkModified(const ZiDocument& document) { document.GetUIDRef().GetDataBase()->SetModified(hs::kTrue); }

    int Written() const { return static_cast<int>(host_.GetJournal().Lines("file-written").size()); }

    // Declared before the host and therefore destroyed after it. Several tests leave documents
    // open, so the folder has to outlast the host that holds them.
    ScopedTempFolder folder_;
    mutable hs::TestHost host_;
};

TEST_F(ZiDocumentTest, OpenReportsWhetherThisCallOpenedADocument)
{
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Open reads the file.
    std::ofstream(folder_.Path() / "notes.txt") << "not a document";
    ZiDocument fresh;
    EXPECT_FALSE(fresh.Open(File("notes.txt").GetFullPath(), true));
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "the failed open leaves no pending error";

    ZiDocument referring = OpenDocument("a.hsd");
    const hs::UIDRef before = referring.GetUIDRef();
    // The result speaks of this call alone. The wrapper still refers to a.hsd afterwards, so
    // IsValid() could not tell a caller that the second open failed.
    EXPECT_FALSE(referring.Open(File("missing.hsd").GetFullPath(), true));
    EXPECT_EQ(referring.GetUIDRef(), before) << "a failed open keeps the reference";
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
    EXPECT_EQ(referring.GetName(), L"a.hsd");
    std::wstring path;
    ASSERT_TRUE(referring.GetFilePath(path));
    EXPECT_EQ(path, File("a.hsd").GetFullPath());
}

// Breaks a circle: the case struct takes the fixture by reference, and the fixture's base class
// needs the case struct.
class ZiDocumentSaveTest;

struct SaveCase
{
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters
    // and digits.
    const char* name;
    // Makes the document inside the running test. The cases themselves are built when the suite is
    // registered, before a fixture and its host exist.
    std::function<ZiDocument(ZiDocumentSaveTest&)> make;
    bool saved;
    int filesWritten;
};

// The case lambdas are not members of the fixture and cannot reach its protected helpers, so
// public forwarders stand in between.
class ZiDocumentSaveTest : public ZiDocumentTest, public ::testing::WithParamInterface<SaveCase>
{
public:
    ZiDocument Open(const std::string& name) { return OpenDocument(name); }
    hs::IDFile Write(const std::string& name, hs::DocumentFile::Version version) { return WriteDocument(name, version); }
    void Modify(const ZiDocument& document) { MarkModified(document); }
};

TEST_P(ZiDocumentSaveTest, SavesOnlyUnsavedChangesToAFileItHas)
{
    ZiDocument document = GetParam().make(*this);
    ASSERT_TRUE(document.IsValid());
    // Counted after make(), so that files written while preparing the document are left out of the
    // difference.
    const int before = Written();
    EXPECT_EQ(document.Save(), GetParam().saved);
    EXPECT_EQ(Written() - before, GetParam().filesWritten);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
}

// The return value alone is ambiguous, because Save answers true both when there was nothing to
// save and when it wrote. The file count separates them: Unmodified gives true with 0 files,
// Modified true with 1, and the untitled and read-only documents false with 0.
INSTANTIATE_TEST_SUITE_P(
    Documents, ZiDocumentSaveTest,
    ::testing::Values(
        SaveCase{"Unmodified", [](ZiDocumentSaveTest& t) { return t.Open("a.hsd"); }, true, 0},
        SaveCase{"Modified",
                 [](ZiDocumentSaveTest& t) {
                     ZiDocument d = t.Open("a.hsd");
                     t.Modify(d);
                     return d;
                 },
                 true, 1},
        SaveCase{"UntitledAndModified",
                 [](ZiDocumentSaveTest& t) {
                     // The temporary builder is gone after this line while the document stays in
                     // use, so the document must outlive its builder. It was never written, hence
                     // it has no file to save to.
                     ZiDocument d(hs::DocBuilder().GetDocument());
                     t.Modify(d);
                     return d;
                 },
                 false, 0},
        SaveCase{"ReadOnlyAndModified",
                 [](ZiDocumentSaveTest& t) {
                     ZiDocument d = t.Open("a.hsd");
                     hs::InterfacePtr<hs::IDocument>(d.GetUIDRef(), hs::IID_IDOCUMENT)->SetReadOnly(hs::kTrue);
                     // Without the mark there would be no change to write, and a count of 0 would
                     // not show that the read-only flag prevents the write.
                     t.Modify(d);
                     return d;
                 },
                 false, 0}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(ZiDocumentTest, SaveOfAConvertedDocumentWritesTheFileItWasOpenedFrom)
{
    // Written in format 5.0 so that opening has to convert it; the IsConverted() assertion below
    // confirms this premise before Save is judged.
    const hs::IDFile old = WriteDocument("old.hsd", hs::DocumentFile::Version{5, 0});
    ZiDocument document;
    ASSERT_TRUE(document.Open(old.GetFullPath(), true));
    ASSERT_TRUE(hs::InterfacePtr<hs::IDocument>(document.GetUIDRef(), hs::IID_IDOCUMENT)->IsConverted());
    MarkModified(document);
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(host_.GetJournal().Texts("file-written").back(), old.GetPath().string());
}

TEST_F(ZiDocumentTest, SaveWaitsUntilNoBackgroundTaskUsesTheDocument)
{
    ZiDocument document = OpenDocument("a.hsd");
    // Three polls answer busy and the fourth answers free. Each busy answer is followed by one run
    // of the task list, which gives 3 x 2 + 1 = 7 expected entries.
    host_->GetFaults().KeepDocumentBusy(document.GetUIDRef().GetDataBase(), 3);
    const std::size_t before = host_.GetJournal().Texts("background").size();
    EXPECT_TRUE(document.Save());
    const std::vector<std::string> polls = host_.GetJournal().Texts("background");
    // Skips the entries that were in the journal before Save and compares only those the call
    // added.
    EXPECT_EQ(std::vector<std::string>(polls.begin() + static_cast<std::ptrdiff_t>(before), polls.end()),
              (std::vector<std::string>{"document busy", "task list", "document busy", "task list", "document busy",
                                        "task list", "document free"}));
}

TEST_F(ZiDocumentTest, SaveAsReportsTheHostResultAndKeepsTheDocumentValueOnlyOnSuccess)
{
    for (const bool fail : {false, true})
    {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        // The first pass never closes its document, so the second pass works on a file of another
        // name.
        ZiDocument document = OpenDocument(fail ? "f.hsd" : "s.hsd");
        hs::InterfacePtr<hs::IIntData> value(document.GetUIDRef(), hs::IID_IDOCUMENTVALUE);
        ASSERT_TRUE(value);
        // An arbitrary value stored on the document before the save; after a successful SaveAs the
        // same interface must still return it.
        value->Set(42);
        host_->GetFaults().FailSaveAs(fail);
        EXPECT_EQ(document.SaveAs(File("copy.hsd").GetFullPath(), false), !fail);
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
        if (!fail)
        {
            EXPECT_EQ(value->Get(), 42);
        }
        EXPECT_EQ(std::filesystem::exists(File("copy.hsd").GetPath()), !fail);
        // Both steps reset the state for the next pass. The succeeding pass runs first and leaves
        // copy.hsd behind, which would break the failing pass's check that no such file exists.
        // Where the file is absent, remove() just returns false.
        host_->GetFaults().FailSaveAs(false);
        std::filesystem::remove(File("copy.hsd").GetPath());
    }
}

TEST_F(ZiDocumentTest, CloseThroughTheViewListOrTheFileHandler)
{
    for (const bool withView : {true, false})
    {
        SCOPED_TRACE(withView ? "view list" : "file handler");
        ZiDocument document = OpenDocument(withView ? "v.hsd" : "h.hsd", withView);
        // With unsaved changes pending, Close still has to go through on either path.
        MarkModified(document);
        document.Close();
        EXPECT_FALSE(document.IsValid());
        std::vector<ZiDocument> open;
        // An invalid wrapper could merely have dropped its reference, so the host's list of open
        // documents is asked as well.
        GetOpenDocuments(open);
        EXPECT_TRUE(open.empty());
    }
}

TEST_F(ZiDocumentTest, PagesByIndexAndDocumentsByExactName)
{
    ZiDocument document = OpenDocument("Report.hsd");
    const int count = document.GetPageCount();
    // Guards front() and back() below, which are undefined on an empty vector.
    ASSERT_GT(count, 0);
    std::vector<ZiPage> pages;
    document.GetPages(pages);
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    EXPECT_EQ(document.GetPageByIndex(0).GetUIDRef(), pages.front().GetUIDRef());
    EXPECT_EQ(document.GetPageByIndex(count - 1).GetUIDRef(), pages.back().GetUIDRef());
    // Valid indexes run from 0 to count - 1. With two pages, 0 and 1 give pages while -1 and 2
    // give an invalid wrapper; a wrapper without a document gives one too.
    EXPECT_FALSE(document.GetPageByIndex(-1).IsValid());
    EXPECT_FALSE(document.GetPageByIndex(count).IsValid());
    EXPECT_FALSE(ZiDocument().GetPageByIndex(0).IsValid());

    EXPECT_EQ(FindOpenDocumentByName(L"Report.hsd").GetUIDRef(), document.GetUIDRef());
    // Neither a difference in case nor a trailing space is forgiven.
    EXPECT_FALSE(FindOpenDocumentByName(L"report.hsd").IsValid());
    EXPECT_FALSE(FindOpenDocumentByName(L"Report.hsd ").IsValid());
}

TEST_F(ZiDocumentTest, DeletingNoItemsIssuesNoCommand)
{
    ZiDocument document = OpenDocument("a.hsd");
    const auto commands = host_.GetJournal().Lines("command").size();
    // An empty list counts as success, and the unchanged command count shows that the host was not
    // involved.
    EXPECT_TRUE(document.DeleteItems({}));
    EXPECT_EQ(host_.GetJournal().Lines("command").size(), commands);
}

TEST_F(ZiDocumentTest, PageItemsLeaveOutExcludedKindsAndDeleteRemovesThem)
{
    hs::DocBuilder builder;
    const hs::UID spread = builder.GetSpreads().front();
    const hs::UID frame = builder.AddFrame(spread, {0, 0, 50, 50});
    // The guide lies in the same spread with the same bounds as the frame, so only its kind can
    // keep it out of the result.
    builder.AddItem(hs::kGuideItemBoss, builder.GetSpreadLayer(spread), {0, 0, 50, 50});
    ZiDocument document(builder.GetDocument());
    hs::UIDList all(builder.GetDataBase());
    document.CollectPageItems(all, true, false, false, false);
    std::vector<ZiPageItem> items;
    document.GetPageItems(items, true, false, false, false);
    EXPECT_TRUE(all.Contains(frame));
    // Exactly one item comes back although the spread also holds the guide.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().GetUIDRef().GetUID(), frame);
    EXPECT_TRUE(document.DeleteItems(items));
    // Emptied first, so that the wrapper of the deleted frame cannot be mistaken for a new result.
    items.clear();
    document.GetPageItems(items, true, false, false, false);
    EXPECT_TRUE(items.empty());
}

TEST_F(ZiDocumentTest, StoriesAreListedOnceInStoryListOrder)
{
    hs::DocBuilder builder;
    hs::TextBuilder text(builder);
    const hs::UID first = text.AddStory("with a table");
    // The table adds cells to the first story's text but must not add a further entry to the list
    // of stories.
    text.AddTable(first, 4, 2, 2);
    const hs::UID second = text.AddStory("plain");
    hs::UIDList stories(builder.GetDataBase());
    ZiDocument(builder.GetDocument()).GetStories(stories);
    std::vector<hs::UID> listed;
    for (hs::int32 i = 0; i < stories.Length(); ++i)
        listed.push_back(stories[i]);
    EXPECT_EQ(listed, (std::vector<hs::UID>{first, second}));
}

std::vector<hs::UID> UIDsOf(const hs::UIDList& list)
{
    std::vector<hs::UID> uids;
    for (hs::int32 i = 0; i < list.Length(); ++i)
        uids.push_back(list[i]);
    return uids;
}

TEST_F(ZiDocumentTest, OversetTextCountsOnlyOutsideMasterPages)
{
    // 12 pt text: a 40 x 20 frame shows one short line, so a longer text is overset.
    const std::string longText = "one two three four five six seven eight nine ten";
    struct Row
    {
        const char* name;
        std::string text;
        bool onMaster;
        bool overset;
    };
    for (const Row& row : {Row{"fits", "one", false, false}, Row{"overset on a page", longText, false, true},
                           Row{"overset on a master page", longText, true, false}})
    {
        SCOPED_TRACE(row.name);
        hs::DocBuilder builder;
        hs::TextBuilder text(builder);
        // Places the same long text once on an ordinary spread and once on a master spread, so
        // that only the location differs between the last two rows.
        const hs::UID spread = row.onMaster ? builder.AddMasterSpread(1) : builder.GetSpreads().front();
        text.AddTextFrame(spread, {10, 10, 50, 30}, text.AddStory(row.text));
        // This second story always fits. In the overset row it shows that one overset story among
        // several is enough for true.
        text.AddTextFrame(builder.GetSpreads().front(), {100, 100, 400, 400}, text.AddStory("a roomy frame"));
        EXPECT_EQ(ZiDocument(builder.GetDocument()).HasOversetText(), row.overset);
    }
    EXPECT_FALSE(ZiDocument().HasOversetText());
}

TEST_F(ZiDocumentTest, SelectedItemsComeInSelectionOrderWithoutADuplicateCheck)
{
    hs::DocBuilder builder;
    hs::TextBuilder text(builder);
    const hs::UID spread = builder.GetSpreads().front();
    const hs::UID a = builder.AddFrame(spread, {10, 10, 50, 50});
    const hs::UID b = builder.AddFrame(spread, {60, 10, 100, 50});
    const hs::UID group = builder.AddGroup({a, b});
    const hs::UID story = text.AddStory("with an inline");
    const hs::UID inlineItem = text.AddInline(story, 4, {0, 0, 10, 10});
    const hs::UID textFrame = text.AddTextFrame(spread, {10, 100, 300, 300}, story);
    const hs::UID c = builder.AddFrame(spread, {10, 400, 50, 450});
    hs::SetFrontDocument(builder.GetDocument());
    hs::UIDList selection(builder.GetDataBase());
    for (const hs::UID item : {group, textFrame, c})
        selection.Append(item);
    hs::SetLayoutSelection(selection);

    hs::UIDList frames(builder.GetDataBase());
    // The frame made for the inline has no UID at hand here, so the expected story frames come
    // from the traversal function itself. If it found none, the rows with and without story frames
    // would expect the same lists.
    CollectStoryFrames(hs::UIDRef(builder.GetDataBase(), story), frames, 0, 1, 0, 0);
    ASSERT_FALSE(frames.IsEmpty()) << "the inline's frame " << inlineItem;
    const std::vector<hs::UID> storyFrames = UIDsOf(frames);

    const ZiDocument document(builder.GetDocument());
    struct Row
    {
        bool expand;
        bool storyFrames;
        std::vector<hs::UID> listed;
    };
    // The first entry is the one already in the list. The selection follows: the group with its
    // members a and b, then the text frame again, then the frames of its story, and last c.
    std::vector<hs::UID> expandedWithStory = {textFrame, group, a, b, textFrame};
    expandedWithStory.insert(expandedWithStory.end(), storyFrames.begin(), storyFrames.end());
    expandedWithStory.push_back(c);
    std::vector<hs::UID> flatWithStory = {textFrame, group, textFrame};
    flatWithStory.insert(flatWithStory.end(), storyFrames.begin(), storyFrames.end());
    flatWithStory.push_back(c);
    for (const Row& row : {Row{true, true, expandedWithStory}, Row{true, false, {textFrame, group, a, b, textFrame, c}},
                           Row{false, true, flatWithStory}, Row{false, false, {textFrame, group, textFrame, c}}})
    {
        SCOPED_TRACE(testing::Message() << "expand " << row.expand << " story frames " << row.storyFrames);
        hs::UIDList list(builder.GetDataBase());
        // Put in beforehand so that the selected text frame becomes a duplicate, which must still
        // be appended.
        list.Append(textFrame);
        document.CollectSelectedItems(list, row.expand, row.storyFrames, false);
        EXPECT_EQ(UIDsOf(list), row.listed);
    }
}

TEST_F(ZiDocumentTest, CopyToScrapAnswersTheBusyClipboardWithoutCopying)
{
    hs::DocBuilder builder;
    const hs::UID spread = builder.GetSpreads().front();
    hs::UIDList items(builder.GetDataBase());
    items.Append(builder.AddFrame(spread, {10, 10, 50, 50}));
    items.Append(builder.AddFrame(spread, {60, 10, 100, 50}));
    const ZiDocument document(builder.GetDocument());
    hs::InterfacePtr<hs::IPageItemScrapData> scrap(hs::Host::Get()->GetSession(), hs::IID_IPAGEITEMSCRAPDATA);
    scrap->Clear();

    host_->GetFaults().KeepClipboardBusy(true);
    // A nonzero result is the only sign of the refusal, and the scrap stays as empty as Clear()
    // left it. Once the clipboard is released, the same call returns 0 and both frames arrive.
    EXPECT_NE(document.CopyItemsToScrap(items), 0);
    EXPECT_TRUE(scrap->IsEmpty());
    host_->GetFaults().KeepClipboardBusy(false);

    EXPECT_EQ(document.CopyItemsToScrap(items), 0);
    EXPECT_EQ(scrap->GetItemList().Length(), 2);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
}

TEST_F(ZiDocumentTest, PrepareForSnapshotsHasTheDatabaseProcessed)
{
    // Opened from a file because the expected journal text contains the document's name.
    ZiDocument document = OpenDocument("snap.hsd");
    document.PrepareForSnapshots();
    EXPECT_EQ(host_.GetJournal().Texts("document").back(), "process database of \"snap.hsd\" option 0");
}

}  // namespace
