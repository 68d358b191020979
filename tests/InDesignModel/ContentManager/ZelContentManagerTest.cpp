// The session content manager against the simulated content server: what GetContent asks the
// server and keeps, how content is saved, and how the queued content files are sent.

#include "ContentManagerTestSupport.h"

#include "TestTemporaryHome.h"
#include "commonclient/Content/KelXMLContentFile.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace content_server_test {

using namespace content_manager_test;
using namespace server_call_test;

// Runs the content manager against the simulated server and checks the requests that reach it, the
// objects handed back and what stays cached or queued. GetContent is covered by tables over cache
// state and flags, followed by failed answers, unparsable XML and schema handling. The later tests
// follow modified contents and queued files out to the server, reading the requests back from its
// journal. Each pointer from GetContent holds a reference that the test releases, and the
// reference counts show whether the cache still has its own.
std::string Serialised(const KelXMLContent& content)
{
    // Serialising allocates the buffer and leaves it to the caller, so it is copied and then freed
    // with std::free. A content without a document yields an empty string here.
    unsigned char* buffer = nullptr;
    std::int32_t length = 0;
    if (!content.DOMDocumentToBuffer(&buffer, &length, nullptr))
        return {};
    std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    std::free(buffer);
    return bytes;
}

// The state of the cache entry before the call under test: none, one just loaded, or one loaded
// and then marked stale by InvalidateAll.
enum class Before { Absent, Fresh, Stale };

struct GetCase
{
    const char* name;
    Before before;
    bool useCache;
    bool reload;
    int requests;        // content requests the call makes
    bool returnsCached;  // the object cached before comes back
    int laterRequests;   // content requests of a cached get afterwards
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages
// instead of a dump of its bytes.
void PrintTo(const GetCase& row, std::ostream* out)
{
    *out << row.name;
}

class GetContentTable : public ContentManagerTest, public ::testing::WithParamInterface<GetCase>
{
};

TEST_P(GetContentTable, AsksTheServerAndKeepsTheContentAsTheTableSays)
{
    const GetCase& row = GetParam();
    KelXMLContent* before = nullptr; // our own reference keeps its address from being reused
    if (row.before != Before::Absent) {
        before = manager_->GetContent(6, 10, true, false);
        ASSERT_NE(before, nullptr);
    }
    // Invalidating keeps the entry in the cache and only marks it. It is the next cached get that
    // replaces it.
    if (row.before == Before::Stale)
        manager_->InvalidateAll();
    // Preparing the row may already have made a request, so only the difference from this point is
    // compared.
    const int start = Requests(kGetSchemaAndContent);

    KelXMLContent* got = manager_->GetContent(6, 10, row.useCache, row.reload);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Requests(kGetSchemaAndContent) - start, row.requests);
    EXPECT_EQ(got == before, row.returnsCached);
    // An uncached get hands over the only reference, so 1. A newly cached content has 2, the
    // cache's and the caller's. When the earlier object comes back it is 3, because the test still
    // holds it from before.
    EXPECT_EQ(got->GetRefCount(), row.useCache ? 2 + (row.returnsCached ? 1 : 0) : 1)
        << "the cache's reference and each caller's";
    // A get without the cache neither replaces nor drops the entry, even a stale one, so it still
    // has the cache's reference and the test's.
    if (before != nullptr && !row.useCache) {
        EXPECT_EQ(before->GetRefCount(), 2) << "the cached entry is left as it was";
    }
    if (before != nullptr && row.useCache && !row.returnsCached) {
        EXPECT_EQ(before->GetRefCount(), 1) << "the replaced entry lost the cache's reference";
    }

    const int middle = Requests(kGetSchemaAndContent);
    // This plain cached get shows what the call left behind: no request means a fresh entry was
    // there, one request means there was none or a stale one.
    KelXMLContent* later = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(Requests(kGetSchemaAndContent) - middle, row.laterRequests);
    if (row.useCache) {
        EXPECT_EQ(later, got) << "the call's content is the cached one";
    } else if (row.before == Before::Fresh) {
        // For a stale entry nothing is claimed about the object, since this later get reloads it;
        // the row's count of one request covers that case.
        EXPECT_EQ(later, before) << "an uncached get leaves the cache alone";
    }
    later->Release();
    got->Release();
    if (before != nullptr)
        before->Release();
}

// In CachedStale, for example, the old entry leaves the cache, one request loads a new object, and
// the later get finds that object at no cost. UncachedStale also makes one request but leaves the
// stale entry behind, so the later get needs another.
INSTANTIATE_TEST_SUITE_P(
    Table, GetContentTable,
    ::testing::Values(
        //      name                     before          cache  reload req cached later
        GetCase{"CachedFresh", Before::Fresh, true, false, 0, true, 0},
        GetCase{"CachedStale", Before::Stale, true, false, 1, false, 0},
        GetCase{"CachedAbsent", Before::Absent, true, false, 1, false, 0},
        GetCase{"ReloadFresh", Before::Fresh, true, true, 1, false, 0},
        GetCase{"ReloadStale", Before::Stale, true, true, 1, false, 0},
        GetCase{"ReloadAbsent", Before::Absent, true, true, 1, false, 0},
        GetCase{"UncachedFresh", Before::Fresh, false, false, 1, false, 0},
        GetCase{"UncachedStale", Before::Stale, false, false, 1, false, 1},
        GetCase{"UncachedAbsent", Before::Absent, false, false, 1, false, 1},
        GetCase{"UncachedReloadFresh", Before::Fresh, false, true, 1, false, 0},
        GetCase{"UncachedReloadStale", Before::Stale, false, true, 1, false, 1},
        GetCase{"UncachedReloadAbsent", Before::Absent, false, true, 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentManagerTest, TwoCachedGetsShareOneObjectFromOneRequest)
{
    KelXMLContent* first = manager_->GetContent(6, 10, true, false);
    KelXMLContent* second = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // One reference belongs to the cache and one to each of the two gets, although both returned
    // the same object.
    EXPECT_EQ(first->GetRefCount(), 3);
    EXPECT_EQ(Requests(kGetSchemaAndContent), 1);
    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the id first and the type second, the reverse of GetContent's own
    // arguments. With 10 and 6, a swap would be noticed.
    EXPECT_EQ(requests[0].IntParam(0), 10) << "the id";
    EXPECT_EQ(requests[0].IntParam(1), 6) << "the type";
    EXPECT_NE(Serialised(*first).find("<ROOT lastid=\"1\" nodeid=\"1\">text</ROOT>"), std::string::npos);
    EXPECT_EQ(first->GetSchemaName(), L"ei.xsd");
    first->Release();
    second->Release();
}

struct FailedAnswer
{
    const char* name;
    SimAnswer answer;
    // How many messages the user's reporter receives for this answer, which differs between a
    // fault and an empty content.
    std::size_t reports;
};

void PrintTo(const FailedAnswer& row, std::ostream* out)
{
    *out << row.name;
}

class FailedContentAnswer : public ContentManagerTest, public ::testing::WithParamInterface<FailedAnswer>
{
};

TEST_P(FailedContentAnswer, GivesNullAndTheStaleEntryIsGone)
{
    KelXMLContent* stale = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(stale, nullptr);
    manager_->InvalidateAll();
    server_.SetAnswer(kGetSchemaAndContent, GetParam().answer);

    EXPECT_EQ(manager_->GetContent(6, 10, true, false), nullptr);
    // Only the test's reference is left. The stale entry is removed before the request goes out,
    // so a failed load does not bring it back and the cache has nothing for this key.
    EXPECT_EQ(stale->GetRefCount(), 1) << "the stale entry left the cache before the load";
    EXPECT_EQ(reporter_.Reports().size(), GetParam().reports);
    stale->Release();

    // Puts the normal answer back, so that the next get can succeed. Its single request proves
    // that the failure itself was not cached.
    server_.SetScript(kGetSchemaAndContent, [this](const SimRequest&) { return answer_.ToAnswer(); });
    const int start = Requests(kGetSchemaAndContent);
    KelXMLContent* again = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Requests(kGetSchemaAndContent) - start, 1) << "nothing was cached by the failed get";
    again->Release();
}

// Both answers make the get return null, but only the fault is reported. An answer that arrives
// properly with zero bytes of content is dropped in silence.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedContentAnswer,
    ::testing::Values(FailedAnswer{"ReceiverFault", SimAnswer::Fault(SimFault::Side::Receiver, "", "busy", ""), 1},
                      FailedAnswer{"EmptyContent",
                                   SimAnswer::Data({SimValue::Base64(""), SimValue::Base64(""), SimValue::Int(0),
                                                    SimValue::String(L"")}),
                                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// Unparsable XML is not treated like a failed load: the object exists, has no document and stays
// cached, so asking again does not burden the server. Callers have to check GetDocument for null.
TEST_F(ContentManagerTest, ContentThatDoesNotParseIsCachedWithoutADocument)
{
    answer_.content = "<ROOT nodeid=\"1\"><unclosed></ROOT>";
    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetDocument(), nullptr);
    KelXMLContent* again = manager_->GetContent(6, 10, true, false);
    EXPECT_EQ(again, content);
    EXPECT_EQ(Requests(kGetSchemaAndContent), 1);
    again->Release();
    content->Release();
}

struct ExtraCase
{
    const char* name;
    int type;
    std::vector<SimValue> record;
    // The value expected from GetExtraId, with 0 standing for a record that is absent or does not
    // apply.
    int extraId;
};

void PrintTo(const ExtraCase& row, std::ostream* out)
{
    *out << row.name;
}

class ThirdValue : public ContentManagerTest, public ::testing::WithParamInterface<ExtraCase>
{
};

TEST_P(ThirdValue, ComesFromAnEditorialItemRecordOfTheSameType)
{
    answer_.record = GetParam().record;
    // Fetched outside the cache, so the test holds the only reference and the release below ends
    // the object.
    KelXMLContent* content = manager_->GetContent(GetParam().type, 10, false, false);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetType(), GetParam().type);
    EXPECT_EQ(content->GetObjectId(), 10);
    EXPECT_EQ(content->GetExtraId(), GetParam().extraId);
    content->Release();
}

// The 77 in the record is taken over only if the content and the record are both of type 6. An
// item with a type 4 record gets 0, and so does a type 4 content with a matching record.
INSTANTIATE_TEST_SUITE_P(Table, ThirdValue,
                         ::testing::Values(ExtraCase{"ItemWithItsRecord", 6, ObjectRecord(6, 77), 77},
                                           ExtraCase{"ItemWithAFunctionRecord", 6, ObjectRecord(4, 77), 0},
                                           ExtraCase{"ItemWithoutRecord", 6, {}, 0},
                                           ExtraCase{"FunctionWithItsRecord", 4, ObjectRecord(4, 77), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default value of "lang" is what makes the schema's effect visible: the XML sent by the
// server lacks the attribute, so finding it later means that the schema was applied.
constexpr char kSchema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="ROOT"><xs:complexType mixed="true">
    <xs:attribute name="nodeid" type="xs:string"/>
    <xs:attribute name="lastid" type="xs:string"/>
    <xs:attribute name="lang" type="xs:string" default="es"/>
  </xs:complexType></xs:element>
</xs:schema>)";

TEST_F(ContentManagerTest, TheSchemaIsSetOnlyWhenTheServerFlagsIt)
{
    answer_.schema = kSchema;
    answer_.schemaName = L"nota.xsd";
    const struct {
        int flag;
        bool set;
    } rows[] = {{0, false}, {1, true}};
    for (const auto& row : rows) {
        // The server sends the same schema bytes in both rows and only the flag differs. The gets
        // bypass the cache, so the second row loads again instead of seeing the first row's
        // content.
        answer_.schemaFlag = row.flag;
        KelXMLContent* content = manager_->GetContent(6, 10, false, false);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetSchema().size(), row.set ? std::string(kSchema).size() : 0u) << row.flag;
        EXPECT_EQ(content->GetSchemaName(), L"nota.xsd") << "the name in either case";
        // Adding the default attribute changes the document, so a content can count as modified
        // directly after loading, before anyone has edited it.
        EXPECT_EQ(content->IsModified(), row.set) << "the schema's default was added";
        EXPECT_EQ(Serialised(*content).find("lang=\"es\"") != std::string::npos, row.set);
        content->Release();
    }
}

TEST_F(ContentManagerTest, AnExternalEntityOfTheContentIsNeverRead)
{
    const std::filesystem::path secret = home_.Path() / "secret.txt";
    // The file exists and holds a known marker, so a parser that resolved the entity would carry
    // that marker into the serialised text.
    TestTemporaryHome::WriteFile(secret, "TOP-SECRET-TEXT");
    answer_.content = "<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY leak SYSTEM \"file://" + secret.string() +
                      "\">]><ROOT nodeid=\"1\">&leak;</ROOT>";
    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(Serialised(*content).find("TOP-SECRET"), std::string::npos);
    content->Release();
}

// A content of the type cached through the server with the document ids, modified or not.
KelXMLContent* CacheContent(IZelContentManager& manager, int type, int id, std::vector<int> documents, bool modified)
{
    // The reference from this get passes to the caller, who must release it. The document ids and
    // the flag are set on the cached object itself, so the manager sees them too.
    KelXMLContent* content = manager.GetContent(type, id, true, false);
    if (content == nullptr)
        return nullptr;
    for (const int document : documents)
        content->AddDocumentId(document);
    content->SetModified(modified);
    return content;
}

TEST_F(ContentManagerTest, SaveDocumentContentsSendsModifiedFunctionContentsOfTheDocumentOnly)
{
    // Three modified contents differ from each other in one respect: 20 has the right type and
    // document, 21 is of type 6, and 22 belongs to document 8. Only 20 may be sent.
    KelXMLContent* modified = CacheContent(*manager_, 4, 20, {7}, true);
    KelXMLContent* item = CacheContent(*manager_, 6, 21, {7}, true);
    KelXMLContent* other = CacheContent(*manager_, 4, 22, {8}, true);
    ASSERT_TRUE(modified && item && other);

    EXPECT_TRUE(manager_->SaveDocumentContents(7));
    std::vector<int> sent;
    for (const SimRequest& request : server_.Journal().Requests()) {
        // An import request carries the object id as its second parameter, so the list shows which
        // contents were sent and in what order.
        if (request.commandType == kImportContent)
            sent.push_back(request.IntParam(1));
    }
    EXPECT_EQ(sent, std::vector<int>{20}) << "type 6 and other documents' contents are never sent";
    EXPECT_FALSE(modified->IsModified());

    KelXMLContent* unchanged = CacheContent(*manager_, 4, 23, {7}, false);
    // Contents 20 and 23 both belong to document 7, but the first save cleared the flag of 20 and
    // 23 never had it. False therefore does not always mean that the server refused something.
    EXPECT_FALSE(manager_->SaveDocumentContents(7)) << "nothing to send counts as not sent";
    EXPECT_EQ(Requests(kImportContent), 1);

    modified->SetModified(true);
    server_.SetAnswer(kImportContent, SimAnswer::Error(12, L"locked"));
    // A document with no cached content at all gives true, unlike one whose contents are all
    // unmodified. No request is made, so the error set above plays no part here.
    EXPECT_TRUE(manager_->SaveDocumentContents(9)) << "no content of that document";
    // Content 20 is cached and modified again, so this one does go to the server, and the error in
    // the answer makes the save fail.
    EXPECT_FALSE(manager_->SaveContent(4, 20));
    EXPECT_FALSE(manager_->SaveContent(4, 99)) << "not cached";
    for (KelXMLContent* content : {modified, item, other, unchanged})
        content->Release();
}

// Queued files: (type, id, path, state 1 or 2).
struct QueuedFile
{
    int type;
    int id;
    std::wstring path;
    int state;
};

// Keeps the order of the list, which matters because requests and the files in them follow the
// order of the queue.
void Queue(IZelContentManager& manager, const std::vector<QueuedFile>& files)
{
    for (const QueuedFile& file : files) {
        if (file.state == 1)
            manager.QueueContentFile(file.type, file.id, file.path);
        else
            manager.QueueContentFileState2(file.type, file.id, file.path);
    }
}

// Returns each file request since the server started, not just those of the last upload. Callers
// therefore look at the last one or compare running totals.
std::vector<SimRequest> PutRequests(SimulatedServer& server)
{
    std::vector<SimRequest> puts;
    for (const SimRequest& request : server.Journal().Requests()) {
        if (request.commandType == kPutContentFiles)
            puts.push_back(request);
    }
    return puts;
}

TEST_F(ContentManagerTest, QueuedFilesGoOneRequestPerContentWithTheirBytesAndPaths)
{
    const std::filesystem::path temp = LocalFolder() / "Temp";
    // Four different sizes and contents, so bytes attached to the wrong path or in the wrong order
    // cannot match by chance.
    const std::string bytes[] = {RandomBytes(3000, 1), RandomBytes(500, 2), RandomBytes(70000, 3), "eleven"};
    TestTemporaryHome::WriteFile(temp / "a.jpg", bytes[0]);
    TestTemporaryHome::WriteFile(temp / "b.png", bytes[1]);
    TestTemporaryHome::WriteFile(temp / "c.pdf", bytes[2]);
    TestTemporaryHome::WriteFile(temp / "d.jpg", bytes[3]);
    // This file really exists next to Temp, so "../x" would find something to send. Its absence
    // from the request is thus due to the name being refused and not to a missing file.
    TestTemporaryHome::WriteFile(LocalFolder() / "x", "OUTSIDE-TEMP");
    // The files of 10 and 11 are mixed on purpose: one request per content means that the manager
    // has to gather those of 10 from all over the queue.
    Queue(*manager_, {{6, 10, L"a.jpg", 1},
                      {6, 11, L"d.jpg", 1},
                      {6, 10, L"b.png", 1},
                      {6, 10, L"ei10/prev.jpg", 2},
                      {6, 10, L"missing.jpg", 1},
                      {6, 10, L"../x", 1},
                      {6, 10, L"c.pdf", 1},
                      {6, 10, L"b.png", 1}});
    // Eight calls, but the second "b.png" of content 10 matches an entry already queued, so seven
    // remain. Files that are missing or badly named are still accepted here and skipped only at
    // the upload.
    ASSERT_EQ(manager_->GetPendingFiles().size(), 7u) << "the same (type, id, path) is queued once";

    manager_->UploadContentFiles(7, 55);
    // Skipped files leave the queue as well, so a later upload does not try them again.
    EXPECT_TRUE(manager_->GetPendingFiles().empty());
    const std::vector<SimRequest> puts = PutRequests(server_);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].IntParam(0), 6);
    EXPECT_EQ(puts[0].IntParam(1), 10);
    ASSERT_EQ(puts[0].attachments.size(), 3u) << "the missing file and \"../x\" are skipped";
    // Attachments 0 to 2 are a.jpg, b.png and c.pdf in queue order, which is also the order of the
    // first three entries of the bytes array.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(puts[0].attachments[i].bytes == bytes[i]) << i;
        EXPECT_EQ(puts[0].attachments[i].type, "AdjuntoContenido");
    }
    ASSERT_TRUE(puts[0].params.has_value());
    // The four parameters are the type, the id, the list of attachments and the list of state 2
    // paths. A state 2 file travels as its path alone, so "ei10/prev.jpg" needs no file in Temp
    // and may contain a folder.
    ASSERT_EQ(puts[0].params->items.size(), 4u);
    ASSERT_EQ(puts[0].params->items[2].items.size(), 3u);
    for (const SimValue& file : puts[0].params->items[2].items)
        EXPECT_EQ(file.text, L"AdjuntoContenido");
    EXPECT_EQ(puts[0].params->items[3], SimValue::Array({SimValue::String(L"ei10/prev.jpg")}));
    EXPECT_EQ(puts[1].IntParam(1), 11);
    ASSERT_EQ(puts[1].attachments.size(), 1u);
    EXPECT_EQ(puts[1].attachments[0].bytes, bytes[3]);
    EXPECT_EQ(puts[0].transaction, 0) << "kind 7 sets no transaction";

    const std::string logs = ReadLogs(LogFolder());
    // A refused name leaves a warning in the log, while a file that is simply not there leaves no
    // trace, as the next check confirms.
    EXPECT_NE(logs.find("[WARN] content file skipped, not a plain file name: \"../x\""), std::string::npos) << logs;
    EXPECT_EQ(logs.find("missing.jpg"), std::string::npos) << "a missing file is skipped silently";
}

TEST_F(ContentManagerTest, TheTransactionKindSetsTheRequestsTransaction)
{
    // Kinds 1 to 3 are passed on as the request's transaction, and only 2 and 3 also carry the id
    // 55. Any id given with kind 1 is dropped, and kind 7 sets neither.
    const struct {
        int kind;
        int transaction;
        int transactionId;
    } rows[] = {{1, 1, 0}, {2, 2, 55}, {3, 3, 55}, {7, 0, 0}};
    for (const auto& row : rows) {
        // Queued anew for each row because the upload empties the queue. State 2 is used so that a
        // request goes out without a file having to exist in Temp.
        manager_->QueueContentFileState2(6, 10, L"p.jpg");
        manager_->UploadContentFiles(row.kind, 55);
        const std::vector<SimRequest> puts = PutRequests(server_);
        ASSERT_FALSE(puts.empty());
        EXPECT_EQ(puts.back().transaction, row.transaction) << row.kind;
        EXPECT_EQ(puts.back().transactionId, row.transactionId) << row.kind;
    }
}

TEST_F(ContentManagerTest, ARefusedRequestDoesNotHoldBackTheOthersAndTheQueueEmpties)
{
    manager_->QueueContentFileState2(6, 10, L"one.jpg");
    manager_->QueueContentFileState2(6, 11, L"two.jpg");
    // Same type, id and path as the first entry, so no new entry is made. The existing one keeps
    // its place and switches from state 2 to 1, leaving four entries after five calls.
    manager_->QueueContentFile(6, 10, L"one.jpg");
    manager_->QueueContentFileState2(6, 10, L"three.jpg");
    manager_->QueueContentFileState2(6, 12, L"four.jpg");
    ASSERT_EQ(manager_->GetPendingFiles().size(), 4u);
    EXPECT_EQ(manager_->GetPendingFiles()[0]->GetState(), 1) << "queued again with the other state";

    // The server refuses the requests of content 10 and takes the others.
    server_.SetScript(kPutContentFiles, [](const SimRequest& request) {
        if (request.IntParam(1) == 10)
            return SimAnswer::Fault(SimFault::Side::Receiver, "", "disk full", "");
        return SimAnswer{};
    });
    manager_->UploadContentFiles(0, 0);

    const std::vector<SimRequest> puts = PutRequests(server_);
    std::vector<int> ids;
    for (const SimRequest& put : puts)
        ids.push_back(put.IntParam(1));
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 12})) << "every content's request goes, in queue order";
    // "one.jpg" now counts as a file to attach, and none exists in Temp, so it drops out.
    // "three.jpg" still has state 2 and is sent as a path.
    EXPECT_EQ(puts.at(0).params->items[3], SimValue::Array({SimValue::String(L"three.jpg")}))
        << "state 1 \"one.jpg\" is missing from Temp and skipped";
    EXPECT_TRUE(manager_->GetPendingFiles().empty()) << "the refused files left the queue too";
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the refusal was shown";

    // The total stays at 3, so a refused file is not retried; whoever wants it sent must queue it
    // again.
    manager_->UploadContentFiles(0, 0);
    EXPECT_EQ(PutRequests(server_).size(), 3u) << "nothing is sent again";
}

} // namespace content_server_test
