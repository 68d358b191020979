// The session content manager's context file, its release and invalidation of cached contents,
// its listeners and the EI record export.

#include "ContentManagerTestSupport.h"

#include "TestTemporaryHome.h"
#include "common/VyMemSerializer.h"
#include "commonZi/KelDocument.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "host/testing/DocBuilder.h"
#include "soap/Commands/SDInfoEI.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace content_context_test {

namespace fs = std::filesystem;
using namespace content_manager_test;
using Bytes = std::string;

// Checks how the content manager's cached contents and pending files survive a trip through its
// context file, and how entries are dropped, marked stale, copied and exported. Contents come from
// the simulated server through GetContent, and state is compared mostly as the bytes WriteContext
// produces. Two measures recur. A reference count of 2 means the cache and the caller both hold
// the content, and a rise in the request count means the cache could not serve it. A pointer from
// GetContent carries a reference that has to be released.
Bytes ReadBytes(const fs::path& file)
{
    return server_call_test::ReadFile(file);
}

// Turns the manager's state into bytes, so two states can be compared with one string comparison.
// The result matches what SaveContext puts in SavedContext.bin.
Bytes Written(IZelContentManager& manager)
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(manager.WriteContext(out));
    return Bytes(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

// Feeds the bytes straight to ReadContext without a file, which lets the tests try cut and
// invented input. The manager's earlier state is replaced even when the read fails.
bool ReadBack(IZelContentManager& manager, const Bytes& bytes)
{
    VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
    return manager.ReadContext(in);
}

std::vector<std::wstring> PendingPaths(IZelContentManager& manager)
{
    std::vector<std::wstring> paths;
    for (const KelXMLContentFile* file : manager.GetPendingFiles())
        paths.push_back(file->GetPath());
    return paths;
}

// Every file below the folder, as paths relative to it.
std::set<fs::path> FilesBelow(const fs::path& folder)
{
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.insert(fs::relative(entry.path(), folder));
    return files;
}

class ContentContextTest : public ContentManagerTest
{
protected:
    // A content from the server, cached, with the documents that changed it; the caller's
    // reference is released.
    KelXMLContent* Cache(int type, int id, std::vector<int> documents)
    {
        // The get uses the cache, so the cache keeps a reference of its own. That is why the
        // pointer can still be returned after the release below, but it is good only while the
        // entry stays cached.
        KelXMLContent* content = manager_->GetContent(type, id, true, false);
        if (content == nullptr)
            return nullptr;
        for (const int document : documents)
            content->AddDocumentId(document);
        content->Release();
        return content;
    }

    // Two contents with documents, one without, and three pending files.
    void FillCache()
    {
        // The first content carries a schema and a name with an accented letter, the second
        // neither, so the round trip covers both the filled and the empty form of these fields.
        answer_.schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>";
        answer_.schemaFlag = 1;
        answer_.schemaName = L"nota\u00e9.xsd";
        KelXMLContent* first = Cache(6, 10, {3, 1});
        answer_.content = "<ROOT nodeid=\"1\" lastid=\"4\"><P nodeid=\"4\">\u00e1</P></ROOT>";
        answer_.schemaFlag = 0;
        answer_.schemaName = L"";
        KelXMLContent* second = Cache(4, 20, {5});
        // No document is attached to this one, so it is cached but left out of the written
        // context: the records hold two contents, not three.
        ASSERT_NE(Cache(6, 30, {}), nullptr);
        ASSERT_TRUE(first && second);
        // One content is modified and the other stale, so each flag has to come back from the file
        // on its own content.
        first->SetModified(true);
        second->SetStale(true);
        manager_->QueueContentFile(6, 10, L"a.jpg");
        // State 2 on the middle file lets the restore test check that the state, and not just the
        // path and the order, was written.
        manager_->QueueContentFileState2(6, 10, L"ei10/\u00f1.jpg");
        manager_->QueueContentFile(4, 20, L"b.png");
    }
};

TEST_F(ContentContextTest, AnEmptyCacheWritesTheTwelveBytesOfTheGoldenFile)
{
    // The cache holds a content here, yet the file must look like that of an empty cache: four
    // bytes of leading word, four of content count and four of file count, with both counts zero.
    ASSERT_NE(Cache(6, 30, {}), nullptr) << "a content no document changed is not kept";
    ASSERT_TRUE(manager_->SaveContext());
    const Bytes golden = ReadBytes(fs::path(ZEL_SOURCE_DIR) / "tests/InDesignModel/ContentManager/data/EmptySavedContext.bin");
    ASSERT_EQ(golden.size(), 12u);
    EXPECT_EQ(ReadBytes(LocalFolder() / "SavedContext.bin"), golden);
}

TEST_F(ContentContextTest, SavedContextRestoresAnEqualState)
{
    FillCache();
    const Bytes before = Written(*manager_);
    ASSERT_TRUE(manager_->SaveContext());
    EXPECT_EQ(ReadBytes(LocalFolder() / "SavedContext.bin"), before);

    // Without the clear, a restore that did nothing would still match the bytes taken before.
    manager_->Clear();
    EXPECT_TRUE(manager_->GetPendingFiles().empty());
    ASSERT_TRUE(manager_->RestoreContext());
    EXPECT_EQ(Written(*manager_), before);
    EXPECT_EQ(PendingPaths(*manager_), (std::vector<std::wstring>{L"a.jpg", L"ei10/\u00f1.jpg", L"b.png"}));
    EXPECT_EQ(manager_->GetPendingFiles()[1]->GetState(), 2);

    // Counting from here separates the gets below from the requests FillCache made. 6/10 must add
    // none, while 4/20 must add one because its stale flag forces a reload.
    const int start = Requests(kGetSchemaAndContent);
    KelXMLContent* restored = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Requests(kGetSchemaAndContent), start) << "served from the restored cache";
    EXPECT_EQ(restored->GetDocumentIds(), (std::set<int>{1, 3}));
    EXPECT_EQ(restored->GetSchemaName(), L"nota\u00e9.xsd");
    EXPECT_FALSE(restored->GetSchema().empty());
    EXPECT_TRUE(restored->IsModified());
    restored->Release();
    KelXMLContent* stale = manager_->GetContent(4, 20, true, false);
    ASSERT_NE(stale, nullptr);
    EXPECT_EQ(Requests(kGetSchemaAndContent), start + 1) << "the stale flag came back too";
    stale->Release();
    manager_->ReleaseDocument(0);
    KelXMLContent* kept = manager_->GetContent(6, 30, true, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetRefCount(), 2) << "the content without documents was not kept: loaded anew";
    kept->Release();
}

TEST_F(ContentContextTest, ACutFileFailsKeepingTheRecordsReadBeforeTheCut)
{
    FillCache();
    // The three files of FillCache give way to two with the same type, id, state and path length,
    // so both records have the same size and the end of the first can be worked out by halving.
    manager_->ClearPendingFiles();
    manager_->QueueContentFile(6, 10, L"a.jpg");
    manager_->QueueContentFile(6, 10, L"b.jpg");
    const Bytes full = Written(*manager_);
    // Where the records end: the header's 8 bytes, the two content records, the file count, the files.
    VyMemSerializer in(full.data() + 8, full.size() - 8, VySerializer::kModeRead);
    KelXMLContent record(0, 0, 0);
    ASSERT_TRUE(record.Read(in));
    // The reader starts 8 bytes in but ends where the full data ends, so subtracting what remains
    // gives an offset from the start of the full data with no correction for the header.
    const std::size_t firstEnd = full.size() - in.GetRemaining();
    ASSERT_TRUE(record.Read(in));
    const std::size_t contentsEnd = full.size() - in.GetRemaining();
    // What follows the contents is a four-byte file count and two equal records. The assertion
    // below confirms that the division left no remainder.
    const std::size_t fileSize = (full.size() - contentsEnd - 4) / 2;
    ASSERT_EQ(contentsEnd + 4 + 2 * fileSize, full.size());

    // Each row gives a length to keep and the whole records expected from it. Keeping firstEnd - 1
    // bytes loses the first content, firstEnd keeps it, and contentsEnd + 4 + fileSize keeps both
    // contents and one file.
    const struct {
        std::size_t cut;
        std::uint32_t contents;
        std::size_t files;
    } rows[] = {
        {0, 0, 0},
        {6, 0, 0},
        {8, 0, 0},
        {firstEnd - 1, 0, 0},
        {firstEnd, 1, 0},
        {firstEnd + 20, 1, 0},
        {contentsEnd, 2, 0},
        {contentsEnd + 4 + fileSize - 2, 2, 0},
        {contentsEnd + 4 + fileSize, 2, 1},
        {full.size() - 1, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("cut at " + std::to_string(row.cut));
        // The rows share one manager, so each read has to drop what the previous row left. The
        // first row shows this with no bytes at all: the two contents and two files held until
        // then are gone.
        EXPECT_FALSE(ReadBack(*manager_, full.substr(0, row.cut)));
        const Bytes now = Written(*manager_);
        std::uint32_t contents = 0;
        // The content count is the second four-byte word of the context, right after the leading
        // word, which is why the copy starts at offset 4.
        std::memcpy(&contents, now.data() + 4, 4);
        EXPECT_EQ(contents, row.contents);
        EXPECT_EQ(manager_->GetPendingFiles().size(), row.files);
    }
    EXPECT_TRUE(ReadBack(*manager_, full));
    EXPECT_EQ(Written(*manager_), full);
}

TEST_F(ContentContextTest, ACountTheFileCannotHoldFailsAtOnce)
{
    // The length is passed because the literal holds zero bytes; without it the string would end
    // after the first byte. The last four bytes are the content count 0x7FFFFFFF, with no record
    // behind it.
    const Bytes contents("\x01\0\0\0\xFF\xFF\xFF\x7F", 8);
    // Here the content count is a valid zero and the impossible count is that of the files, so the
    // read gets past the contents before it fails.
    const Bytes files("\x01\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 12);
    for (const Bytes& bytes : {contents, files}) {
        // A content with a document is cached first, so the twelve bytes expected below prove that
        // the failed read emptied the cache and did not merely add nothing.
        ASSERT_NE(Cache(6, 10, {1}), nullptr);
        EXPECT_FALSE(ReadBack(*manager_, bytes));
        EXPECT_EQ(Written(*manager_), Bytes("\x01\0\0\0\0\0\0\0\0\0\0\0", 12)) << "cleared, nothing read";
    }
}

TEST_F(ContentContextTest, ALoginNameThatIsNotOnePlainNameNamesNoContextFile)
{
    ASSERT_NE(Cache(6, 10, {1}), nullptr);
    // The snapshot lists folders as well as files, so creating a directory for a refused name
    // would show up too.
    const std::set<fs::path> before = FilesBelow(home_.Path());
    for (const std::wstring name : {L"../evil", L"", L"a/b", L".."}) {
        loginData_->SetLoginName(name);
        EXPECT_FALSE(manager_->SaveContext());
        EXPECT_FALSE(manager_->RestoreContext());
    }
    EXPECT_EQ(FilesBelow(home_.Path()), before) << "no file or folder written anywhere";
    EXPECT_FALSE(fs::exists(home_.Path() / "evil"));
}

// A missing file is not an error and leaves the cache alone. This differs from an empty file,
// where reading zero bytes fails and clears the cache.
TEST_F(ContentContextTest, RestoringWithoutAFileSucceedsAndKeepsTheCache)
{
    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(manager_->RestoreContext());
    EXPECT_EQ(content->GetRefCount(), 2) << "still cached";
    content->Release();
}

TEST_F(ContentContextTest, ReleaseDocumentDropsContentsLeftWithoutDocumentsAndTheirFiles)
{
    const struct {
        int type;
        int id;
        std::vector<int> documents;
        bool stays;
    } rows[] = {{6, 1, {7}, false}, {6, 2, {7, 8}, true}, {4, 3, {}, false}, {6, 4, {8}, true}};
    // These references keep the contents alive after the manager lets go of them, so their counts
    // can still be read: 2 while cached, 1 once dropped.
    std::vector<KelXMLContent*> held;
    for (const auto& row : rows) {
        KelXMLContent* content = manager_->GetContent(row.type, row.id, true, false);
        ASSERT_NE(content, nullptr);
        for (const int document : row.documents)
            content->AddDocumentId(document);
        held.push_back(content);
        manager_->QueueContentFile(row.type, row.id, L"f" + std::to_wstring(row.id) + L".jpg");
    }
    // Row 4/3 never had document 7 but goes as well, since what counts is having no documents left
    // after the release. 6/2 stays because document 8 still uses it.
    manager_->ReleaseDocument(7);
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i]->GetRefCount(), rows[i].stays ? 2 : 1) << rows[i].id;
        EXPECT_FALSE(held[i]->HasDocumentId(7));
        held[i]->Release();
    }
    EXPECT_EQ(PendingPaths(*manager_), (std::vector<std::wstring>{L"f2.jpg", L"f4.jpg"}));
}

TEST_F(ContentContextTest, OnlyEditorialItemsNotContentCheckedOutBecomeStale)
{
    // An item (type 6) turns stale unless the document has an entry for it with the content mark
    // set. So 6/2, with an entry but no mark, turns stale just like 6/3, with no entry. Type 4 is
    // left alone either way.
    const struct {
        int type;
        int id;
        bool entry;
        bool contentMark;
        bool stale;
    } rows[] = {{6, 1, true, true, false}, {6, 2, true, false, true}, {6, 3, false, false, true},
                {4, 1, false, false, false}, {4, 5, true, false, false}};
    hs::DocBuilder builder;
    KelDocument document(builder.GetDocument());
    ASSERT_TRUE(document.SetDocumentId(900));
    for (const auto& row : rows) {
        if (row.entry)
            document.SetEiContentCheckout(row.id, true, row.contentMark);
        ASSERT_NE(Cache(row.type, row.id, {}), nullptr);
    }
    manager_->InvalidateNotCheckedOutEis(document);
    for (const auto& row : rows) {
        const int start = Requests(kGetSchemaAndContent);
        // A stale content is recognised by the request this get causes. The get replaces it with a
        // fresh one, so the count is taken anew for each row.
        manager_->GetContent(row.type, row.id, true, false)->Release();
        EXPECT_EQ(Requests(kGetSchemaAndContent) - start, row.stale ? 1 : 0) << row.type << "/" << row.id;
    }
}

// Writes each call into the shared record as "<name>:<event>"; the hook runs after the record.
class ContentListener : public IZelContentManager::Listener
{
public:
    ContentListener(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    void ContentChanged(KelXMLContent* content) override
    {
        Record("changed " + std::to_string(content->GetObjectId()));
    }
    void ContentsReloaded() override { Record("reloaded"); }
    void EiContentChanged(hs::int32 eiId) override { Record("ei " + std::to_string(eiId)); }

    // Lets a test act in the middle of a notification round, for example by removing listeners
    // while the manager is still calling them.
    std::function<void()> hook;

private:
    void Record(const std::string& event)
    {
        // The event is stored before the hook runs, so a listener that removes itself in the hook
        // still leaves a record of the call it was in.
        calls_.push_back(name_ + ":" + event);
        if (hook)
            hook();
    }

    std::string name_;
    std::vector<std::string>& calls_;
};

TEST_F(ContentContextTest, ListenersHearEveryRoundInRegistrationOrder)
{
    std::vector<std::string> calls;
    ContentListener a("a", calls);
    ContentListener b("b", calls);
    ContentListener c("c", calls);
    // The same listener may be registered twice and then has two entries. Removing it takes out
    // the first only, so b, a, c, a becomes b, c, a.
    for (ContentListener* listener : {&b, &a, &c, &a})
        manager_->AddListener(listener);
    manager_->RemoveListener(&a);
    manager_->NotifyContentsReloaded();
    manager_->NotifyEiContentChanged(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:reloaded", "c:reloaded", "a:reloaded", "b:ei 5", "c:ei 5", "a:ei 5"}))
        << "the first entry of a is gone, its duplicate stays";

    // b takes itself and c out during a round: neither hears anything after that.
    calls.clear();
    // b is called first in round 6 and takes out c, which has not had its turn. The manager has to
    // skip c yet still reach a, and round 7 then finds a alone.
    b.hook = [&] {
        manager_->RemoveListener(&b);
        manager_->RemoveListener(&c);
    };
    manager_->NotifyEiContentChanged(6);
    manager_->NotifyEiContentChanged(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:ei 6", "a:ei 6", "a:ei 7"}));
    // The listeners are locals and the manager holds their addresses. b and c went in the hook, so
    // with this call none stays registered when they are destroyed.
    manager_->RemoveListener(&a);
}

TEST_F(ContentContextTest, CopyContentGivesTheTargetTheSourcesXmlAndTellsTheListeners)
{
    answer_.content = "<ROOT nodeid=\"1\" lastid=\"9\"><P nodeid=\"9\">source</P></ROOT>";
    KelXMLContent* source = manager_->GetContent(6, 10, true, false);
    // The answer changes between the two gets, so source and target start out with different XML
    // and different last ids, 9 and 1.
    answer_.content = "<ROOT nodeid=\"1\" lastid=\"1\">target</ROOT>";
    KelXMLContent* target = manager_->GetContent(6, 11, true, false);
    ASSERT_TRUE(source && target);
    std::vector<std::string> calls;
    ContentListener listener("l", calls);
    manager_->AddListener(&listener);

    // The arguments are the type, the source id and the target id. The target object stays the
    // same and takes over the source's nodes and last id, so pointers to it remain good.
    manager_->CopyContent(6, 10, 11);
    EXPECT_EQ(calls, std::vector<std::string>{"l:changed 11"});
    EXPECT_EQ(target->GetLastId(), 9);
    ASSERT_NE(target->GetNodeById(9), nullptr);
    EXPECT_NE(target->GetNodeById(9)->getOwnerDocument(), source->GetDocument()) << "a deep copy";
    EXPECT_EQ(source->GetRefCount(), 2) << "both references of the copy were released";
    EXPECT_EQ(target->GetRefCount(), 2);

    manager_->CopyContent(6, 10, 12345);
    EXPECT_EQ(calls.size(), 2u) << "a target the server knows is loaded and told";
    // From here on loads fail, so target 777 can be neither found in the cache nor fetched. The
    // source's count is checked again afterwards because this early way out must release it too.
    server_.SetAnswer(kGetSchemaAndContent, SimAnswer::Fault(SimFault::Side::Receiver, "", "gone", ""));
    manager_->CopyContent(6, 10, 777);
    EXPECT_EQ(calls.size(), 2u) << "no target: nobody is told";
    EXPECT_EQ(source->GetRefCount(), 2);
    manager_->RemoveListener(&listener);
    source->Release();
    target->Release();
}

TEST_F(ContentContextTest, ExportPutsTheCachedXmlIntoElementThirteen)
{
    SDInfoEI absent;
    absent.SetIntField0(10);
    // An item that is not cached counts as success and is not fetched; the empty field 13 tells
    // the caller that nothing was exported.
    EXPECT_TRUE(manager_->ExportEiContent(10, absent));
    int length = -1;
    EXPECT_EQ(absent.GetBase64Field13(length), nullptr) << "not cached: the record is left alone";

    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(content, nullptr);
    unsigned char* xml = nullptr;
    std::int32_t xmlLength = 0;
    ASSERT_TRUE(content->DOMDocumentToBuffer(&xml, &xmlLength, nullptr));
    const Bytes expected(reinterpret_cast<const char*>(xml), static_cast<std::size_t>(xmlLength));
    // The buffer comes from the content and belongs to the caller, who frees it with std::free, so
    // the bytes are copied into a string first.
    std::free(xml);
    SDInfoEI record;
    EXPECT_TRUE(manager_->ExportEiContent(10, record));
    const unsigned char* bytes = record.GetBase64Field13(length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)), expected);
    content->Release();

    // Content that does not parse is still returned and cached, but has no document. The export
    // therefore fails here, while for an item not cached at all it succeeds.
    answer_.content = "not xml";
    KelXMLContent* unparsed = manager_->GetContent(6, 11, true, false);
    ASSERT_NE(unparsed, nullptr);
    SDInfoEI nothing;
    EXPECT_FALSE(manager_->ExportEiContent(11, nothing)) << "no document to serialise";
    unparsed->Release();
}

} // namespace content_context_test
