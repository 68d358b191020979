// The menu actions on whole documents: check-in and undo of every open page document through
// recording client operations, the document-styles update against the simulated content server,
// the image descriptions' error path, the local logout, the system copy and the developer test.

#include "ui/shell/KelActionComponent.h"

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/ZiDocument.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/IDocument.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/items/IDescription.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/ui/ScriptedModalService.h"
#include "host/commands/ErrorUtils.h"
#include "host/views/HostStatus.h"
#include "host/views/HostUI.h"
#include "ui/shell/orders/OrderServerFixture.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/KelActionOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Request codes: the simulated server is given its answer under this number, and its journal is
// searched by the same number.
constexpr int kDocumentActionsDownloadDocStyles = 140;
constexpr int kDocumentActionsGetAISetup = 316;
// The same number is written out in the file name that PageFile() builds, so both have to change
// together.
constexpr int kDocumentActionsDocumentId = 812;

// Builds one row of count fields, all empty except those given by index. With count 6 and values
// at 0 and 2, fields 1, 3, 4 and 5 stay empty. An index of count or more makes at() throw instead
// of being dropped.
SimValue DocumentActionsFields(std::size_t count, const std::map<std::size_t, SimValue>& set)
{
    std::vector<SimValue> fields(count, SimValue::Empty());
    for (const auto& [index, value] : set)
        fields.at(index) = value;
    return SimValue::Array(fields);
}

/** The error reports the action makes, recorded instead of shown. */
class DocumentActionsErrorRecorder : public server_call_test::RecordingReporter
{
public:
    // Keeps the code and the text only; the list of error details is ignored.
    void ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>&) override
    {
        errors.emplace_back(code, text);
    }
    std::vector<std::pair<int, std::wstring>> errors;
};

/** One call of a recording client operation: the front document's server id and the flags. */
struct DocumentActionsCall
{
    // The defaults let an undo be written as its id alone: {11} equals a recorded undo of document
    // 11, whose three flags stay false.
    int frontDocumentId = 0;
    bool revision = false;
    bool layout = false;
    bool content = false;

    bool operator==(const DocumentActionsCall&) const = default;
};

// Lets googletest print readable values when two lists of calls differ.
std::ostream& operator<<(std::ostream& out, const DocumentActionsCall& call)
{
    return out << "{" << call.frontDocumentId << ", " << call.revision << ", " << call.layout << ", " << call.content
               << "}";
}

// Gives 0 when there is no active document, so a recorded 0 means that an operation ran with
// nothing in front.
int DocumentActionsFrontId()
{
    KelDocument active;
    return active.UseActiveDocument() ? active.GetDocumentId() : 0;
}

class KelDocumentActionsTest : public orders_test::OrderServerTest
{
protected:
    void SetUp() override
    {
        OrderServerTest::SetUp();
        // Puts the fake on the document class before a test makes a document. Value13Calls() casts
        // the interface straight to this fake, so it depends on this installation.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
    }

    void TearDown() override
    {
        // Documents are closed while the fixture's host is still up, before the base class takes
        // its own state down.
        CloseOpenDocuments();
        OrderServerTest::TearDown();
    }

    fs::path StylesFolder() const
    {
        // The folder the action is expected to download the reference into: StylesCheck/812 below
        // the repository's temporary folder.
        return fs::path(Repository().GetTempPath()) / "StylesCheck" / std::to_string(kDocumentActionsDocumentId);
    }
    fs::path PageFile() const
    {
        return fs::path(Repository().GetPaginasPath(kDocumentActionsDocumentId)) / "p812(00003).indd";
    }

    /** A new document of the type and server id whose EIs 100 + i are held as asked. */
    static hs::UIDRef NewDocument(int type, int documentId, const std::vector<std::pair<bool, bool>>& heldLayoutContent)
    {
        hs::DocBuilder builder;
        KelDocument document(builder.GetDocument());
        document.SetDocumentId(documentId);
        document.SetDocType(type);
        // Entry i becomes EI 100 + i, so a list of two entries gives EIs 100 and 101, and an empty
        // list gives a document with no EI at all.
        for (std::size_t i = 0; i < heldLayoutContent.size(); ++i) {
            const auto [layout, content] = heldLayoutContent[i];
            // Mind the order: the pairs are written layout first, while SetEiInfo takes content
            // before layout. {true, false} therefore means layout held and content not held.
            document.SetEiInfo(static_cast<int>(100 + i), 0, 0, content, layout);
        }
        // Comes after all the setters, so that the id, the type and the EIs are stored with the
        // document, where the actions can read them through another KelDocument.
        document.SaveDocData();
        // The document outlives the builder: it stays open after this return, and the tests rely
        // on that when the actions go through the open documents.
        return builder.GetDocument();
    }

    /** The page document 812 written to its file in the repository and opened from it. */
    KelDocument OpenPageDocument(const std::vector<std::string>& styles)
    {
        WriteDocument(PageFile(), 1, styles);
        KelDocument document;
        EXPECT_TRUE(document.Open(PageFile().wstring(), true));
        // The id and type are set on the opened document and then saved to the file, so the bytes
        // a test reads afterwards are already the final state of the page before the action.
        document.SetDocumentId(kDocumentActionsDocumentId);
        document.SetDocType(1);
        document.SaveDocData();
        EXPECT_TRUE(document.Save());
        return document;
    }

    /** The server answers the styles download with a styles document of the styles, or bytes that
        are no document, under the name. */
    void ServeStyles(const std::string& name, const std::vector<std::string>& styles, bool unreadable = false)
    {
        // Used as it stands for the unreadable case: the download itself succeeds, and only
        // opening the file as a document can fail.
        std::string bytes = "not a document";
        if (!unreadable) {
            // The styles document is first written as a real file, outside the repository folders,
            // and its bytes are then served, so the client gets something the host can open.
            const fs::path file = home_.Path() / "server-files" / "styles.indd";
            WriteDocument(file, 1, styles);
            bytes = ReadBytes(file);
        }
        // The name is given twice, once in a "name:size" text and once as a wide string. The
        // widening goes character by character, which is right for the plain ASCII names used
        // here.
        const SimValue file =
            SimValue::File("bin", name + ":" + std::to_string(bytes.size()), bytes, std::wstring(name.begin(), name.end()));
        // The answer is a list with one row of six fields: 50 in field 0, the file in field 2, the
        // others empty.
        server_.SetAnswer(kDocumentActionsDownloadDocStyles,
                          SimAnswer::Data({SimValue::Array(
                              {DocumentActionsFields(6, {{0, SimValue::Int(50)}, {2, file}})})}));
    }

    // Reduces each modal request to icon, title and message, in the order they were shown, so a
    // test can compare the whole list at once and notice an extra dialog.
    std::vector<std::tuple<int, std::string, std::string>> Alerts() const
    {
        std::vector<std::tuple<int, std::string, std::string>> alerts;
        for (const ScriptedRequest& request : modal_.Requests())
            alerts.emplace_back(request.iconKind, request.title.toStdString(), request.message.toStdString());
        return alerts;
    }

    /** Client operations that record their calls with the front document. */
    KelActionOperations RecordingOperations()
    {
        KelActionOperations operations;
        // The front document is looked up at the moment of the call, so the record shows which
        // document the action had activated. The lambdas hold this, so the operations must not
        // outlive the test; each test installs them through a local Scoped object.
        operations.checkInActiveDocument = [this](bool revision, bool layout, bool content) {
            checkIns_.push_back({DocumentActionsFrontId(), revision, layout, content});
        };
        operations.undoCheckOutActiveDocument = [this] { undos_.push_back({DocumentActionsFrontId()}); };
        return operations;
    }

    std::vector<DocumentActionsCall> checkIns_;
    std::vector<DocumentActionsCall> undos_;
};

// Check-in and undo of every open page document.

TEST_F(KelDocumentActionsTest, CheckInAllChecksEachPageDocumentInWithWhatItHolds)
{
    // One document for each case: 11 holds layout, 12 holds content in one of its two EIs, 13 has
    // another type although it holds both, 14 holds layout in one EI and content in the other, 15
    // has an EI but holds nothing, and 16 has no EI.
    NewDocument(1, 11, {{true, false}});
    NewDocument(1, 12, {{false, true}, {false, false}});
    NewDocument(9, 13, {{true, true}});
    NewDocument(1, 14, {{true, false}, {false, true}});
    NewDocument(1, 15, {{false, false}});
    NewDocument(1, 16, {});
    const KelActionOperations::Scoped scope(RecordingOperations());

    KelActionComponent::CheckInAllDocuments();

    // The flags are gathered over all EIs of a document: 14 holds {true, false} and {false, true},
    // which gives one call with both layout and content set, not two calls.
    EXPECT_EQ(checkIns_, (std::vector<DocumentActionsCall>{{11, false, true, false}, {12, false, false, true},
                                                     {14, false, true, true}}))
        << "each made the front document first, in the host's order; styles documents and documents "
           "holding nothing are left alone";
    EXPECT_TRUE(modal_.Requests().empty()) << "no question";
    EXPECT_TRUE(undos_.empty());
}

TEST_F(KelDocumentActionsTest, CheckInAllSkipsADocumentAnEarlierCheckInClosed)
{
    NewDocument(1, 11, {{true, true}});
    const hs::UIDRef second = NewDocument(1, 12, {{true, true}});
    KelActionOperations operations = RecordingOperations();
    // The recording lambda is copied out before the member is replaced; the wrapper then calls the
    // copy and not itself.
    auto record = operations.checkInActiveDocument;
    operations.checkInActiveDocument = [record, second](bool revision, bool layout, bool content) {
        record(revision, layout, content);
        // Closes 12 during the check-in of 11, so a reference to it gathered before the loop is
        // stale by the time its turn comes.
        KelDocument(second).Close();
    };
    const KelActionOperations::Scoped scope(std::move(operations));

    KelActionComponent::CheckInAllDocuments();

    // Only 11 appears. A call for 12, or one with front id 0, would mean that the action went on
    // with a closed document.
    EXPECT_EQ(checkIns_, (std::vector<DocumentActionsCall>{{11, false, true, true}}));
}

TEST_F(KelDocumentActionsTest, CheckInAllWithoutTheOperationDoesNothing)
{
    NewDocument(1, 11, {{true, true}});
    // A default KelActionOperations has no function set, so both actions must notice the empty
    // operation instead of calling it. The document holds layout and content, so it would
    // otherwise qualify.
    const KelActionOperations::Scoped scope(KelActionOperations{});
    KelActionComponent::CheckInAllDocuments();
    KelActionComponent::UndoCheckOutAllDocuments();
    EXPECT_TRUE(modal_.Requests().empty());
}

TEST_F(KelDocumentActionsTest, UndoAllOfOneDocumentAsksNothing)
{
    // Three documents are open, but only 11 is a page document that holds something. The question
    // depends on the number of documents to undo, here one, and not on the number open.
    NewDocument(1, 11, {{false, true}});
    NewDocument(1, 12, {{false, false}});
    NewDocument(9, 13, {{true, true}});
    const KelActionOperations::Scoped scope(RecordingOperations());

    KelActionComponent::UndoCheckOutAllDocuments();

    EXPECT_TRUE(modal_.Requests().empty());
    EXPECT_EQ(undos_, (std::vector<DocumentActionsCall>{{11}}));
}

struct DocumentActionsUndoAnswer
{
    const char* name;
    // The scripted result of the dialog: 1 accepts, 2 declines, and 0 stands for a dialog closed
    // without a choice.
    int answer;
    std::vector<DocumentActionsCall> undos;
};

class KelDocumentActionsUndoAllTest : public KelDocumentActionsTest, public ::testing::WithParamInterface<DocumentActionsUndoAnswer>
{
};

TEST_P(KelDocumentActionsUndoAllTest, TwoDocumentsAskOnceBeforeAnyUndo)
{
    NewDocument(1, 11, {{true, false}});
    NewDocument(1, 12, {{false, true}});
    KelActionOperations operations = RecordingOperations();
    auto record = operations.undoCheckOutActiveDocument;
    operations.undoCheckOutActiveDocument = [this, record] {
        // Runs at each undo, so with two documents it also proves that the second undo brings no
        // second question.
        EXPECT_EQ(modal_.Requests().size(), 1u) << "the question comes before the first undo";
        record();
    };
    const KelActionOperations::Scoped scope(std::move(operations));
    // The answer is scripted before the action runs, because the question is asked and answered
    // inside the call below.
    modal_.Answer(GetParam().answer);

    KelActionComponent::UndoCheckOutAllDocuments();

    ASSERT_EQ(modal_.Requests().size(), 1u);
    EXPECT_EQ(Alerts()[0], std::make_tuple(3, std::string("Zel"),
                                           std::string("Careful, you could lose the work of several documents. Are "
                                                       "you sure you want to proceed?")));
    EXPECT_EQ(undos_, GetParam().undos);
}

// Only the answer 1 lets the undos happen, for 11 and then 12. A dismissed dialog counts as a
// refusal.
INSTANTIATE_TEST_SUITE_P(Answers, KelDocumentActionsUndoAllTest,
                         ::testing::Values(DocumentActionsUndoAnswer{"Yes", 1, {{11}, {12}}}, DocumentActionsUndoAnswer{"No", 2, {}},
                                           DocumentActionsUndoAnswer{"Dismissed", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Document styles.

const char* const kDocumentActionsNoStyles =
    "Error: styles document does not exists.\n\nThe server holds no styles document for this document, or the "
    "document is not one of the server's. It keeps the styles it has; ask the system administrator about the "
    "styles of its publication.";
const char* const kDocumentActionsStylesUpdated = "Document styles succesfully updated";
const char* const kDocumentActionsStylesNotUpdated = "Document styles could not be updated.";

TEST_F(KelDocumentActionsTest, StylesOfADocumentWithoutServerIdAreNotAskedFor)
{
    // Server id 0 marks a document the server does not know. The action must stop at the message,
    // without sending a request.
    const hs::UIDRef document = NewDocument(1, 0, {{true, true}});
    modal_.Answer(1);

    KelActionComponent::UpdateDocumentStyles(document);

    EXPECT_EQ(Alerts(), (std::vector<std::tuple<int, std::string, std::string>>{
                            {2, "Document styles", kDocumentActionsNoStyles}}));
    EXPECT_TRUE(server_.Journal().RequestsForCode(kDocumentActionsDownloadDocStyles).empty());
}

struct DocumentActionsStylesCase
{
    // The defaults describe a successful update, so a case names only what departs from it. Cases
    // are filled by position, so a new field must go at the end or every case below has to be
    // adapted.
    const char* name;
    std::string servedName;
    bool served = true;
    bool unreadable = false;
    bool failLoad = false;
    bool junkInCheckFolder = false;
    int icon = 3;
    const char* message = kDocumentActionsStylesUpdated;
};

class KelDocumentActionsStylesTest : public KelDocumentActionsTest, public ::testing::WithParamInterface<DocumentActionsStylesCase>
{
};

TEST_P(KelDocumentActionsStylesTest, DownloadsIntoTheCheckFolderAndUpdatesThere)
{
    const DocumentActionsStylesCase& param = GetParam();
    // The page has "Body" and "Old" while the server offers "Body" and "New", so the reference
    // really differs from the page.
    KelDocument page = OpenPageDocument({"Body", "Old"});
    const std::string pageBytes = ReadBytes(PageFile());
    if (param.served)
        ServeStyles(param.servedName, {"Body", "New"}, param.unreadable);
    else
        server_.SetAnswer(kDocumentActionsDownloadDocStyles, SimAnswer::Error(36, L"no styles document"));
    // A leftover with the same name lies in the download folder. The update can succeed only if
    // the new download replaces it, since the old text is no document.
    if (param.junkInCheckFolder) {
        fs::create_directories(StylesFolder());
        TestTemporaryHome::WriteFile(StylesFolder() / param.servedName, "an older download");
    }
    // The fault is set after the page and the served styles have been built, so it meets the
    // action's own load command and not the preparation.
    if (param.failLoad)
        host_->GetFaults().FailCommandClass(hs::kLoadStylesCmdBoss);
    modal_.Answer(1);

    KelActionComponent::UpdateDocumentStyles(page.GetUIDRef());

    const auto requests = server_.Journal().RequestsForCode(kDocumentActionsDownloadDocStyles);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].params);
    // The first value of the first parameter is the document id, so the request must ask for 812
    // and not for some other document.
    EXPECT_EQ(requests[0].params->items.at(0).items.at(0).number, kDocumentActionsDocumentId);
    EXPECT_EQ(Alerts(), (std::vector<std::tuple<int, std::string, std::string>>{
                            {param.icon, "Document styles", param.message}}));
    // Matters most when the reference has the same name as the page file: closing the reference
    // afterwards must not close the page by mistake.
    ASSERT_TRUE(KelDocument::FindOpenDocument(kDocumentActionsDocumentId, 1).IsValid()) << "the page stays open";
    // The styles change only in the open document. Comparing the bytes shows that the action
    // neither saved the page nor wrote the download over it.
    EXPECT_EQ(ReadBytes(PageFile()), pageBytes) << "the page file is untouched";
    // A name with a slash is left out, as it does not name a file inside the folder; the two
    // checks below cover that case.
    if (!param.servedName.empty() && param.servedName.find('/') == std::string::npos)
        EXPECT_FALSE(fs::exists(StylesFolder() / param.servedName)) << "the reference goes after the update";
    // Where "../x.indd" would land if it were joined to the folder: StylesCheck/812/../x.indd is
    // StylesCheck/x.indd. The next check looks one level higher.
    EXPECT_FALSE(fs::exists(StylesFolder().parent_path() / "x.indd"));
    EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / "x.indd"));
}

// After the two names the values are served, unreadable, failLoad, junkInCheckFolder, icon and
// message. "LoadFails" thus has served true, unreadable false, failLoad true and no junk, and
// expects icon 2. A failure before there is a usable reference gives the "no styles" text; a
// failure with the downloaded file gives "could not be updated".
INSTANTIATE_TEST_SUITE_P(
    Cases, KelDocumentActionsStylesTest,
    ::testing::Values(DocumentActionsStylesCase{"Updated", "styles.indd"},
                      DocumentActionsStylesCase{"NamedLikeThePageFile", "p812(00003).indd"},
                      DocumentActionsStylesCase{"AnOlderDownloadIsReplaced", "styles.indd", true, false, false, true},
                      DocumentActionsStylesCase{"LoadFails", "styles.indd", true, false, true, false, 2, kDocumentActionsStylesNotUpdated},
                      DocumentActionsStylesCase{"UnreadableReference", "styles.indd", true, true, false, false, 2, kDocumentActionsStylesNotUpdated},
                      DocumentActionsStylesCase{"NameThroughAParentFolder", "../x.indd", true, false, false, false, 2,
                                 kDocumentActionsNoStyles},
                      DocumentActionsStylesCase{"ServerError", "styles.indd", false, false, false, false, 2, kDocumentActionsNoStyles}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelDocumentActionsTest, StylesWithAnEmptyAnswerAreNotFound)
{
    KelDocument page = OpenPageDocument({"Body"});
    // A successful answer whose list has no row. The action must treat it like a missing styles
    // document and not read a first row that is not there.
    server_.SetAnswer(kDocumentActionsDownloadDocStyles, SimAnswer::Data({SimValue::Array({})}));
    modal_.Answer(1);

    KelActionComponent::UpdateDocumentStyles(page.GetUIDRef());

    EXPECT_EQ(Alerts(), (std::vector<std::tuple<int, std::string, std::string>>{
                            {2, "Document styles", kDocumentActionsNoStyles}}));
}

// Image descriptions.

TEST_F(KelDocumentActionsTest, ImageDescriptionsReportAnAiSetupFailureAndLogIt)
{
    const hs::UIDRef document = NewDocument(1, 11, {{false, true}});
    server_.SetAnswer(kDocumentActionsGetAISetup, SimAnswer::Data({SimValue::CString("{\"apiKey\": \"\"}")}));
    DocumentActionsErrorRecorder errors;
    // The recorder takes the place of the fixture's reporter for this one call.
    ZelErrorReporter::Register(&errors);

    KelActionComponent::GenerateImageDescriptions(document);

    // The fixture's reporter is put back before the checks, because the recorder is a local object
    // and must not stay registered once the test ends.
    ZelErrorReporter::Register(&reporter_);
    // The user sees only a pointer to the logs, so the actual reason is looked for in the log
    // files.
    EXPECT_EQ(errors.errors, (std::vector<std::pair<int, std::wstring>>{{36, L"There is more information in Zel logs"}}));
    EXPECT_NE(server_call_test::ReadLogs(LogFolder()).find("API key is not valid"), std::string::npos);
    EXPECT_TRUE(modal_.Requests().empty()) << "no dialog before the client exists";
}

// Local logout.

TEST_F(KelDocumentActionsTest, LocalLogoutLogsOutAndSwitchesToTheDefaultTool)
{
    login_->standalone = true;
    VyLocalLoginUtils::GetInstance().SetLoggedIn(true);
    // Cleared after the preparation, so the tool entries found later come from the logout alone.
    host_->GetJournal().Clear();

    KelActionComponent::LocalLogout();

    EXPECT_FALSE(VyLocalLoginUtils::GetInstance().IsLoggedIn());
    EXPECT_EQ(host_->GetJournal().Texts("tool"), (std::vector<std::string>{"active 0x1D010 for type 0x1D010"}));
}

TEST_F(KelDocumentActionsTest, LocalLogoutWithoutTheToolOnlyLogsOut)
{
    login_->standalone = true;
    VyLocalLoginUtils::GetInstance().SetLoggedIn(true);
    // With the interface hidden, asking the default tool for ITool gives nothing. The logout must
    // still complete and merely skip the switch of tools.
    host_->GetFaults().HideInterface(hs::kDefaultToolBoss, hs::IID_ITOOL);
    host_->GetJournal().Clear();

    KelActionComponent::LocalLogout();

    EXPECT_FALSE(VyLocalLoginUtils::GetInstance().IsLoggedIn());
    EXPECT_TRUE(host_->GetJournal().Texts("tool").empty());
}

// System copy.

class KelDocumentActionsSystemCopyTest : public KelDocumentActionsTest
{
protected:
    // Writes a document to disk, closes the built one and opens the file again, so document_ has a
    // real path from which the name of the copy can be derived. The returned pointer carries no
    // reference of its own; it is good only while document_ stays open.
    hs::IDocument* OpenSavedDocument()
    {
        hs::DocBuilder builder;
        const fs::path file = home_.Path() / "docs" / "a.hsd";
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
        ZiDocument(builder.GetDocument()).Close();
        EXPECT_TRUE(document_.Open(file.wstring(), true));
        return hs::InterfacePtr<hs::IDocument>(document_.GetUIDRef(), hs::IID_IDOCUMENT).get();
    }

    std::vector<RecordedCall> Value13Calls() const
    {
        const hs::InterfacePtr<IVyTransDocData> data(document_.GetUIDRef(), IVyTransDocData::kDefaultIID);
        // The cast holds because SetUp() installed this fake as the interface. Calls() is copied
        // before the filtering, so the fake's own record stays whole.
        std::vector<RecordedCall> calls = static_cast<FakeVyTransDocData*>(data.get())->Calls();
        std::erase_if(calls, [](const RecordedCall& call) { return call.name != "SetValue13"; });
        return calls;
    }

    ZiDocument document_;
};

TEST_F(KelDocumentActionsSystemCopyTest, WritesTheCopyWithTheValueSetAroundIt)
{
    hs::IDocument* document = OpenSavedDocument();

    KelActionComponent::SaveSystemCopy(document);

    // The copy goes next to the original, with " copy" added before the extension: "a.hsd" becomes
    // "a copy.hsd".
    EXPECT_TRUE(fs::exists(home_.Path() / "docs" / "a copy.hsd"));
    // The value is true during the write and false again afterwards; the order of the two calls is
    // part of the check.
    EXPECT_EQ(Value13Calls(), (std::vector<RecordedCall>{{"SetValue13", {"true"}}, {"SetValue13", {"false"}}}));
    EXPECT_EQ(host_->GetUI().GetStatus().Get(hs::StatusField::kNotice), "Saved a system copy of \"a.hsd\".");
    EXPECT_TRUE(modal_.Requests().empty());
}

TEST_F(KelDocumentActionsSystemCopyTest, AFailedWriteStillClearsTheValue)
{
    hs::IDocument* document = OpenSavedDocument();
    // "a file" is an ordinary file, so a target below it cannot be created. This makes the write
    // fail for a real reason, the "Not a directory" that the message quotes.
    TestTemporaryHome::WriteFile(home_.Path() / "a file", "x");
    host_->GetDocuments().ScriptSaveACopyTarget(hs::IDFile(home_.Path() / "a file" / "copy.hsd"));
    modal_.Answer(1);

    KelActionComponent::SaveSystemCopy(document);

    EXPECT_FALSE(fs::exists(home_.Path() / "docs" / "a copy.hsd"));
    // The same two calls as on success: the value must be cleared on the failure path too, or the
    // document would go on as if a system copy were still being written.
    EXPECT_EQ(Value13Calls(), (std::vector<RecordedCall>{{"SetValue13", {"true"}}, {"SetValue13", {"false"}}}));
    ASSERT_EQ(modal_.Requests().size(), 1u) << "the failure is told, with the host's reason";
    EXPECT_EQ(modal_.Requests()[0].title, "Save System Copy");
    EXPECT_EQ(modal_.Requests()[0].message,
              "The system copy of \"a.hsd\" could not be saved.\n\nCannot save a copy of \"a.hsd\": Not a directory.");
    EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
    EXPECT_EQ(host_->GetUI().GetStatus().Get(hs::StatusField::kNotice), "");
    // The error is used up by the message; left pending, it could make a later command fail.
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "no error left pending";
}

TEST_F(KelDocumentActionsSystemCopyTest, NothingWithoutTheTransientData)
{
    // Hidden before the document is opened, so the action never gets the data. It then writes no
    // copy at all, rather than one without the value set around it. The second call covers a null
    // document.
    host_->GetFaults().HideInterface(hs::kDocBoss, IVyTransDocData::kDefaultIID);
    hs::IDocument* document = OpenSavedDocument();

    KelActionComponent::SaveSystemCopy(document);
    KelActionComponent::SaveSystemCopy(nullptr);

    EXPECT_FALSE(fs::exists(home_.Path() / "docs" / "a copy.hsd"));
}

// Developer test.

class KelDocumentActionsDeveloperTest : public KelDocumentActionsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(KelDocumentActionsDeveloperTest, WritesTheTextOnlyWithTheSettingOn)
{
    const bool on = GetParam();
    // The section is added to the existing configuration, so the other settings stay. The old
    // content is read while the arguments are evaluated, before WriteFile replaces the file.
    TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg",
                                 ReadBytes(home_.Path() / "ZelClient.cfg") + "[DEBUG]\nDeveloperTest=" +
                                     (on ? "true" : "false") + "\n");
    hs::DocBuilder builder;
    const hs::UID first = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});
    const hs::UID second = builder.AddFrame(builder.GetSpreads().front(), {70, 10, 120, 60});
    hs::UIDList selection(builder.GetDataBase());
    // The order of appending counts: the action changes the first selected item only, which is why
    // two are selected.
    selection.Append(first);
    selection.Append(second);
    hs::SetLayoutSelection(selection);
    const hs::InterfacePtr<hs::IDescription> firstDescription(hs::UIDRef(builder.GetDataBase(), first),
                                                              hs::IID_IDESCRIPTION);
    const hs::InterfacePtr<hs::IDescription> secondDescription(hs::UIDRef(builder.GetDataBase(), second),
                                                               hs::IID_IDESCRIPTION);
    ASSERT_TRUE(firstDescription && secondDescription);
    // Starting values that differ from what the action writes, so both outcomes show: with the
    // setting on they become 0 and "hola noi", with it off they stay 2 and "before".
    firstDescription->SetSourceChoice(2);
    firstDescription->SetDescription(hs::PMString("before"));

    KelActionComponent::DeveloperTest(hs::InterfacePtr<hs::IDocument>(builder.GetDocument(), hs::IID_IDOCUMENT).get());

    EXPECT_EQ(firstDescription->GetDescription(), hs::PMString(on ? "hola noi" : "before"));
    EXPECT_EQ(firstDescription->GetSourceChoice(), on ? 0 : 2);
    EXPECT_EQ(secondDescription->GetDescription(), hs::PMString("")) << "only the first selected item";
}

// Runs the test with the setting false and then true.
INSTANTIATE_TEST_SUITE_P(Setting, KelDocumentActionsDeveloperTest, ::testing::Bool());

TEST_F(KelDocumentActionsTest, DeveloperTestWithNothingSelectedOrNoDocumentDoesNothing)
{
    // The setting is on, so only the missing selection or the null document can keep the action
    // from writing.
    TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg",
                                 ReadBytes(home_.Path() / "ZelClient.cfg") +
                                     "[DEBUG]\nDeveloperTest=true\n");
    hs::DocBuilder builder;
    // The frame exists but is never selected; its description must stay empty, which shows that
    // the action does not fall back to some item of the document.
    const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});

    KelActionComponent::DeveloperTest(hs::InterfacePtr<hs::IDocument>(builder.GetDocument(), hs::IID_IDOCUMENT).get());
    KelActionComponent::DeveloperTest(nullptr);

    const hs::InterfacePtr<hs::IDescription> description(hs::UIDRef(builder.GetDataBase(), frame), hs::IID_IDESCRIPTION);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->GetDescription(), hs::PMString(""));
}

} // namespace
