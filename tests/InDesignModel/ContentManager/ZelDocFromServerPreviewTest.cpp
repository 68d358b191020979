// The document preview PDF made for the user, and a page preview whose export fails during a
// check-in, against the simulated content server.

#include "DocFromServerTestSupport.h"

#include "CommandOutput.h"
#include "common/SCErrorTypes.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"

#include <gtest/gtest.h>

namespace doc_from_server_test::document_preview_test {
namespace {

constexpr int kSync = 53;
constexpr int kPut = 180;
constexpr int kUnlock = 74;
constexpr int kPagePreset = 240;
constexpr int kDocumentPreview = 239;
constexpr int kGetPresets = 113;

class PreviewTest : public DocFromServerTest
{
protected:
    void SetUp() override
    {
        DocFromServerTest::SetUp();
        loginData_->SetUserId(5);
        // Every preset request and install answers preset 7 "Prensa", version 1.
        server_.SetAnswer(kGetPresets,
                          SimAnswer::Data({SimValue::Array({SimValue::Array(
                              {SimValue::Int(7), SimValue::String(L"Prensa"), SimValue::Int(1),
                               SimValue::Base64("Name=Inside The File\nDescription=From the server\n"
                                                "Compatibility=1.4\n")})})}));
        const std::string bytes = DocumentBytes(Scratch(), {1});
        ASSERT_FALSE(bytes.empty());
        // Document 7 with two pages, fetched for checking in.
        fetcher_.AddDocumentId(7);
        fetcher_.SetPutFlag(true);
        server_.SetAnswer(kGetDocuments, FetchAnswer({FetchRow(7, DocumentFile("seven.hsd", L"seven.hsd", bytes))}));
        const auto [code, text] = SoapFailure([&] { fetcher_.GetDocuments(false, false, false, false); });
        ASSERT_EQ(code, -1) << text;
        document_ = KelDocument::FindOpenDocument(7, 1);
        ASSERT_TRUE(document_.IsValid());
        server_.Journal().Clear();
    }

    void TearDown() override
    {
        fetcher_.CloseAllDocuments(true);
        DocFromServerTest::TearDown();
    }

    fs::path PdfFolder() const { return fs::path(Repository().GetPDFPath()); }

    ZelDocFromServer fetcher_;
    KelDocument document_;
};

// Every page's PDF goes into one file, uploaded with the value and named in the answer; the
// uploaded bytes are a PDF with both pages.
TEST_F(PreviewTest, TheDocumentPreviewIsOnePdfOfAllPagesUploadedForTheUser)
{
    std::vector<KelPage> pages;
    document_.GetPages(pages);
    ASSERT_EQ(pages.size(), 2u);
    server_.SetAnswer(kPagePreset, SimAnswer::Data({SimValue::Int(7), SimValue::String(L"Prensa"), SimValue::Int(1)}));

    std::wstring answer;
    const auto [code, text] = SoapFailure([&] { answer = fetcher_.MakeDocumentPreviewToUser(7, 3); });
    ASSERT_EQ(code, -1) << text;
    EXPECT_EQ(answer, L"PDF_U5_D7.pdf");
    EXPECT_EQ(server_.Journal().CountForCode(kPagePreset), 2);
    ASSERT_EQ(server_.Journal().CountForCode(kDocumentPreview), 1);

    const SimRequest& upload = LastRequest(kDocumentPreview);
    EXPECT_EQ(upload.IntParam(1), 3);
    ASSERT_EQ(upload.params->items.at(0).items.size(), 1u) << "one file in the list";
    const SimValue& file = upload.params->items.at(0).items.at(0);
    EXPECT_EQ(file.attachmentType, "DocumentPreview");
    EXPECT_EQ(file.narrow, "PDF");
    EXPECT_EQ(file.bytes.substr(0, 5), "%PDF-");
    const fs::path received = home_.Path() / "received.pdf";
    TestTemporaryHome::WriteFile(received, file.bytes);
    const std::string info = CommandOutput("mutool info '" + received.string() + "' 2>&1");
    EXPECT_NE(info.find("Pages: 2"), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(PdfFolder() / "PDF_U5_D7.pdf")) << "the uploaded file is removed";
}

// A page PDF that cannot be written ends the check-in with an error naming page, preset and cause:
// no put request goes out (nothing half checked in) and the synchronised document is unlocked.
TEST_F(PreviewTest, APagePreviewWhoseExportFailsEndsTheCheckInNamingTheCause)
{
    // A folder where the main preset's PDF would go makes its export fail.
    fs::create_directories(PdfFolder() / "PDF_5_210.pdf" / "in-the-way");
    std::vector<SimValue> row(21, SimValue::Empty());
    row[0] = SimValue::Int(1);
    row[1] = SimValue::Int(210);
    row[3] = SimValue::Int(0);
    row[4] = SimValue::Int(0);
    row[5] = SimValue::String(L"");
    row[6] = SimValue::Int(7);
    row[7] = SimValue::String(L"Prensa");
    row[8] = SimValue::Int(1);
    row[10] = SimValue::Bool(false);
    row[14] = SimValue::Array({SimValue::Array({SimValue::Int(9), SimValue::String(L"Prensa"), SimValue::Int(1)})});
    row[16] = SimValue::Bool(false);
    row[19] = SimValue::Bool(false);
    row[20] = SimValue::Int(0);
    server_.SetAnswer(kSync, SimAnswer::Data({SimValue::Array({SimValue::Array(std::move(row))}), SimValue::Empty(),
                                              SimValue::Bool(false), SimValue::Int(0)}));
    std::vector<SimValue> record(29, SimValue::Empty());
    record[0] = SimValue::Int(7);
    record[1] = SimValue::Int(9);
    server_.SetAnswer(kPut, SimAnswer::Data({SimValue::Array(std::move(record))}));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document_, true, false); });
    EXPECT_EQ(code, ERR_INDESIGN);
    EXPECT_NE(text.find("page 210, preset 7 \"Prensa\""), std::string::npos) << text;
    EXPECT_NE(text.find("Is a directory"), std::string::npos) << "the cause is named: " << text;
    EXPECT_EQ(server_.Journal().CountForCode(kPut), 0) << "nothing checked in";
    EXPECT_EQ(server_.Journal().CountForCode(kUnlock), 1);
}

}  // namespace
}  // namespace doc_from_server_test::document_preview_test
