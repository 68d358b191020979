// Uploading a content and resolving old content file records against the simulated content server.

#include "commonclient/Content/KelXMLContent.h"
#include "commonclient/Content/KelXMLContentFile.h"

#include "common/VyMemSerializer.h"
#include "common/XercesTestEnvironment.h"
#include "session/ServerCallTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace server_call_test;

class KelXMLContentServerTest : public ServerCallTest
{
protected:
    // The base fixture is set up first. By the time a test body runs, XML can be parsed and the
    // server has been started.
    void SetUp() override
    {
        ServerCallTest::SetUp();
        EnsureXercesInitialised();
        StartServer();
    }

    std::vector<SimRequest> Requests() { return server_.Journal().Requests(); }
};

// The caller owns the one reference the new content starts with and has to call Release. The flag
// is set by hand because parsing a document without a schema does not mark it modified, and Upload
// sends nothing for an unmodified content.
KelXMLContent* NewModifiedContent()
{
    auto* content = new KelXMLContent(6, 4711, 0);
    const std::string xml = "<ROOT nodeid=\"1\" lastid=\"1\">line&#xA;two</ROOT>";
    content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    content->SetModified(true);
    return content;
}

std::string SerialisedBytes(const KelXMLContent& content)
{
    unsigned char* buffer = nullptr;
    std::int32_t length = 0;
    EXPECT_TRUE(content.DOMDocumentToBuffer(&buffer, &length, nullptr));
    // Copies the bytes by length before the buffer is freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    std::free(buffer);
    return bytes;
}

TEST_F(KelXMLContentServerTest, UploadSendsTheXmlAndClearsModifiedOnSuccess)
{
    KelXMLContent* content = NewModifiedContent();
    ASSERT_TRUE(content->Upload());
    EXPECT_FALSE(content->IsModified());
    const std::vector<SimRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandType, 258);
    ASSERT_TRUE(requests[0].params.has_value());
    // The constructor takes the type before the object id, but the request carries the id 4711
    // before the type 6. The XML travels as base64 of the same bytes that serialising the content
    // gives.
    EXPECT_EQ(*requests[0].params, SimValue::Array({SimValue::Bool(false), SimValue::Int(4711), SimValue::Int(6),
                                                    SimValue::Base64(SerialisedBytes(*content))}));
    // The first upload cleared the flag, so this one returns false and the journal stays at one
    // request.
    EXPECT_FALSE(content->Upload()) << "not modified: nothing sent";
    EXPECT_EQ(Requests().size(), 1u);
    content->Release();
}

TEST_F(KelXMLContentServerTest, AFailedUploadKeepsModifiedSoThatItIsSentAgain)
{
    // Makes the command fail until the answer is replaced further down.
    server_.SetAnswer(258, SimAnswer::Error(12, L"locked"));
    KelXMLContent* content = NewModifiedContent();
    EXPECT_FALSE(content->Upload());
    EXPECT_TRUE(content->IsModified());
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server's error is reported";
    EXPECT_EQ(reporter_.Reports()[0].code, 12);
    // A default answer lets the command succeed. The count of two then covers the failed attempt
    // and the repeated one, which shows that the retry needed no new SetModified.
    server_.SetAnswer(258, SimAnswer{});
    EXPECT_TRUE(content->Upload());
    EXPECT_EQ(Requests().size(), 2u);

    // The modified flag alone is not enough: without a document Upload returns false before a
    // request is made, so the count stays at two.
    KelXMLContent empty(6, 1, 0);
    empty.SetModified(true);
    EXPECT_FALSE(empty.Upload()) << "no document: nothing sent";
    EXPECT_EQ(Requests().size(), 2u);
    content->Release();
}

// Lays the record out field by field, so that a test can pair a legacy number with a zero type and
// id. The order of the writes is the record format and has to match what KelXMLContentFile reads.
std::string FileRecord(std::int32_t legacyNumber, std::int32_t type, std::int32_t id)
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    out.WriteInt32(legacyNumber);
    out.WriteInt32(0);
    out.WriteWString(L"/tmp/c.xml");
    out.WriteInt32(2);
    out.WriteInt32(type);
    out.WriteInt32(id);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

bool ReadFileRecord(const std::string& bytes, KelXMLContentFile& file)
{
    VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
    return file.Read(in);
}

TEST_F(KelXMLContentServerTest, AWrittenContentFileReadsBackWithoutAQuery)
{
    const KelXMLContentFile original(6, 88, L"/home/u/Temp/\u00e9.xml");
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    ASSERT_TRUE(original.Write(out));
    const std::string bytes(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
    // Two 32-bit integers of value 0 make up these eight bytes. A legacy number of 0 means that
    // type and id come from the record itself.
    EXPECT_EQ(bytes.substr(0, 8), std::string(8, '\0')) << "legacy number 0, then the ignored 0";
    KelXMLContentFile read(0, 0, L"");
    ASSERT_TRUE(ReadFileRecord(bytes, read));
    EXPECT_EQ(read.GetType(), 6);
    EXPECT_EQ(read.GetObjectId(), 88);
    EXPECT_EQ(read.GetPath(), L"/home/u/Temp/\u00e9.xml");
    EXPECT_EQ(read.GetState(), 1);

    KelXMLContentFile incomplete(0, 0, L"");
    // With legacy number 0 there is nothing to ask the server for, so a type of 0 fails the read
    // even though the id is 5.
    EXPECT_FALSE(ReadFileRecord(FileRecord(0, 0, 5), incomplete)) << "legacy 0 and no type";
    EXPECT_TRUE(Requests().empty());
}

// Builds one expected line of ten fields, of which five are filled and the rest stay empty. Field
// 7 is the text "7", equal to the legacy number in the records read below, so the two have to
// change together.
SimValue QueryLine(SimValue field1, int field3, int field5)
{
    std::vector<SimValue> fields(10, SimValue::Empty());
    fields[1] = std::move(field1);
    fields[3] = SimValue::Int(field3);
    fields[5] = SimValue::Int(field5);
    fields[6] = SimValue::Int(6);
    fields[7] = SimValue::String(L"7");
    return SimValue::Array(std::move(fields));
}

TEST_F(KelXMLContentServerTest, ALegacyNumberIsResolvedByTheServer)
{
    // The rows are the third item of the answer. Its single row {6, 321} supplies the type and the
    // object id, in that order.
    server_.SetAnswer(268, SimAnswer::Data({SimValue::Empty(), SimValue::Empty(),
                                            SimValue::Array({SimValue::Array({SimValue::Int(6), SimValue::Int(321)})})}));
    KelXMLContentFile file(0, 0, L"");
    ASSERT_TRUE(ReadFileRecord(FileRecord(7, 0, 0), file));
    EXPECT_EQ(file.GetType(), 6);
    EXPECT_EQ(file.GetObjectId(), 321);
    // The path is still taken from the record; the answer replaces just the two numbers.
    EXPECT_EQ(file.GetPath(), L"/tmp/c.xml");
    const std::vector<SimRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandType, 268);
    ASSERT_TRUE(requests[0].params.has_value());
    ASSERT_FALSE(requests[0].params->items.empty());
    // The query has three lines. The first leaves field 1 empty and the other two set it to 2, and
    // their order is part of the comparison.
    EXPECT_EQ(requests[0].params->items[0],
              SimValue::Array({QueryLine(SimValue::Empty(), 3, 10), QueryLine(SimValue::Int(2), 4, 14),
                               QueryLine(SimValue::Int(2), 6, 16)}));
}

TEST_F(KelXMLContentServerTest, ALegacyQueryWithoutRowsSucceedsAndAFailedOneDoesNot)
{
    // No answer is set for the command here, so the server's default one comes back without rows.
    // That counts as success and leaves the type at 0, so a caller cannot take true as proof that
    // the number was resolved.
    KelXMLContentFile file(0, 0, L"");
    EXPECT_TRUE(ReadFileRecord(FileRecord(7, 0, 0), file)) << "no row: true, values unchanged";
    EXPECT_EQ(file.GetType(), 0);
    server_.SetAnswer(268, SimAnswer::Error(3, L"no such query"));
    KelXMLContentFile failing(0, 0, L"");
    EXPECT_FALSE(ReadFileRecord(FileRecord(7, 0, 0), failing));
    // Each of the two reads sent its own query, the failing one included.
    EXPECT_EQ(Requests().size(), 2u);
}

} // namespace
