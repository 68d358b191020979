// The local login: the dialog's checks through the scripted modal service, the document check and
// the users' record in a document's black-box data.

#include "FakeLoginData.h"
#include "SeededProperty.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "WorkspaceFake.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/session/VyLocalLoginDialog.h"
#include "ui/session/VyLocalLoginDocData.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/session/ZelFrontDocContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using Users = VyLocalLoginUtils::Users;

// Reads the stored bytes as they are, without VyLocalLoginDocData, so tests can compare the exact
// format. The length is asked for first to size the buffer.
Bytes LoginBlock(const hs::UIDRef& document)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(document, hs::IID_IBLACKBOXDATA);
    Bytes bytes(static_cast<std::size_t>(data->GetDataLength(hs::BlackBoxKey(VyLocalLoginDocData::kBlackBoxKey))));
    data->Read(hs::BlackBoxKey(VyLocalLoginDocData::kBlackBoxKey), bytes.data(), static_cast<hs::int32>(bytes.size()));
    return bytes;
}

// Writes raw bytes past VyLocalLoginDocData, which lets a test store records that the class itself
// would not write, such as cut ones.
void SetLoginBlock(const hs::UIDRef& document, const Bytes& bytes)
{
    hs::InterfacePtr<hs::IBlackBoxData>(document, hs::IID_IBLACKBOXDATA)
        ->Write(hs::BlackBoxKey(VyLocalLoginDocData::kBlackBoxKey), bytes.data(), static_cast<hs::int32>(bytes.size()));
}

// A record: the 8-byte header (tag 1, payload length), then the payload.
Bytes Record(const Bytes& payload)
{
    // The tag is written as four bytes, low byte first. A payload of four zero bytes gives 01 00
    // 00 00, 04 00 00 00 and then the four zeros, 12 bytes in all.
    Bytes bytes = {1, 0, 0, 0};
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// Shifting writes the low byte first whatever the machine's own byte order is: 300 becomes 2C 01
// 00 00.
void AppendUInt32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length prefix counts bytes, not characters, and each character takes two. "ana" becomes 06
// 00 00 00 61 00 6E 00 61 00. The high byte is fixed at 0, so the text must be ASCII.
void AppendWide(Bytes& bytes, const std::string& ascii)
{
    AppendUInt32(bytes, static_cast<std::uint32_t>(ascii.size() * 2));
    for (char c : ascii) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
}

// Runs the login against a fake workspace, a test host and a scripted modal service. A test queues
// its answers first, then triggers the login, and then looks at the requests the service recorded,
// the known users and the journal.
class VyLocalLoginTest : public ::testing::Test
{
protected:
    // The logger is pointed at a temporary folder so that ExpectPasswordsNowhere can read what was
    // logged. standalone is set before Attach and puts the utilities in local mode.
    void SetUp() override
    {
        VyLogger::GetInstance().SetName("ui_session_tests");
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetLevel(0);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->standalone = true;
        ZelLoginData::GetInstance().Attach();
    }
    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    // The next login dialog gets the name and password typed and the login button pressed; then,
    // when exitAfter is set, the cancel button.
    void AnswerLogin(const std::wstring& name, const std::wstring& password, bool exitAfter = false)
    {
        // The name and password are captured by value, because the lambda runs when the dialog
        // opens, after this method has returned.
        service_.AnswerDialog([name, password, exitAfter](VyJuceDialogComponent& component) {
            auto& dialog = dynamic_cast<VyLocalLoginDialog&>(component);
            dialog.GetUserNameEditor().setText(juce::String(name.c_str()), false);
            dialog.GetPasswordEditor().setText(juce::String(password.c_str()), false);
            ScriptedModalService::PressButton(dialog, "loginButton");
            if (exitAfter)
                ScriptedModalService::PressButton(dialog, "exitButton");
        });
    }

    // Runs both halves of a login, the request and its processing, and reports the state
    // afterwards. The answers must be queued before the call, since the dialog opens inside it.
    bool LoginThroughRequest()
    {
        VyLocalLoginUtils& utils = VyLocalLoginUtils::GetInstance();
        utils.RequestLogin();
        utils.ProcessLoginRequest();
        return utils.IsLoggedIn();
    }

    // No password of the test reaches a log file or the host's journal.
    void ExpectPasswordsNowhere(const std::vector<std::string>& passwords)
    {
        // All log files and journal lines are joined into one text and searched for each password.
        // The passwords should therefore be distinctive, like "pw-mine-7", because a single letter
        // would be found in ordinary log text.
        std::string logged;
        for (const auto& entry : std::filesystem::directory_iterator(logs_.Path())) {
            std::ifstream in(entry.path());
            logged.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (const std::string& line : host_.GetJournal().Lines())
            logged += line + "\n";
        for (const std::string& password : passwords)
            EXPECT_EQ(logged.find(password), std::string::npos) << password;
    }

    // Members are destroyed in reverse order, so the log folder goes last, after the host and the
    // modal service.
    TestTemporaryHome logs_;
    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    ScriptedModalService service_;
};

TEST_F(VyLocalLoginTest, FirstLoginIsAcceptedAndAnotherPasswordForTheNameIsRefused)
{
    VyLocalLoginUtils& utils = VyLocalLoginUtils::GetInstance();
    AnswerLogin(L"ana", L"secret-1");
    EXPECT_TRUE(LoginThroughRequest());
    EXPECT_EQ(utils.GetKnownUsers(), (Users{{L"ana", L"secret-1"}}));
    EXPECT_EQ(login_->loginName, L"ana");
    EXPECT_EQ(utils.GetCurrentPassword(), L"secret-1");
    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(service_.Requests()[0].title, "Login");

    // Logging out clears only the logged-in state. The name and password stay, and so does the
    // list of known users that the next attempt is checked against.
    utils.Logout();
    EXPECT_FALSE(utils.IsLoggedIn());
    EXPECT_EQ(login_->loginName, L"ana") << "logout keeps the name";
    EXPECT_EQ(utils.GetCurrentPassword(), L"secret-1") << "and the password";

    // Case matters, and the wrong password leaves the dialog open until cancelled.
    AnswerLogin(L"ana", L"Secret-1", true);
    // This answers the error alert that the wrong password raises while the dialog is still open.
    // With the first login's dialog, the second dialog and the alert, three requests are recorded,
    // and the alert has index 2.
    service_.Answer(0);
    EXPECT_FALSE(LoginThroughRequest());
    ASSERT_EQ(service_.Requests().size(), 3u);
    EXPECT_EQ(service_.Requests()[2].kind, ScriptedRequest::Kind::Alert);
    EXPECT_EQ(service_.Requests()[2].title, "Error");
    EXPECT_EQ(service_.Requests()[2].message, "Invalid password.");
    EXPECT_EQ(service_.Requests()[2].iconKind, 2);
    EXPECT_EQ(utils.GetKnownUsers(), (Users{{L"ana", L"secret-1"}}));
    EXPECT_EQ(host_.GetJournal().Count("tool"), 1u) << "the cancel made the default tool active";
    EXPECT_TRUE(host_.GetJournal().Contains("tool", "0x1D010")) << host_.GetJournal().Texts("tool").at(0);
    ExpectPasswordsNowhere({"secret-1", "Secret-1"});
}

TEST_F(VyLocalLoginTest, EmptyFieldsAreRefusedAndSpacesAreText)
{
    const struct {
        const wchar_t* name;
        const wchar_t* password;
        const char* message;
    } rows[] = {
        {L"", L"pw", "The user name can't empty."},
        {L"bo", L"", "The password can't empty."},
    };
    for (const auto& row : rows) {
        // Each row gets its own service, so its request list starts empty and holds exactly the
        // dialog and the alert. The fixture's service_ is used again after the loop, when the
        // local ones are gone.
        ScriptedModalService service;
        service.AnswerDialog([&row](VyJuceDialogComponent& component) {
            auto& dialog = dynamic_cast<VyLocalLoginDialog&>(component);
            dialog.GetUserNameEditor().setText(row.name, false);
            dialog.GetPasswordEditor().setText(row.password, false);
            ScriptedModalService::PressButton(dialog, "loginButton");
            ScriptedModalService::PressButton(dialog, "exitButton");
        });
        service.Answer(0);
        // The dialog is opened directly, without a login request, and returns false because it was
        // left with the exit button.
        EXPECT_FALSE(VyLocalLoginUtils::GetInstance().ShowLoginDialog()) << row.message;
        ASSERT_EQ(service.Requests().size(), 2u);
        EXPECT_EQ(service.Requests()[1].message, row.message);
    }
    EXPECT_TRUE(VyLocalLoginUtils::GetInstance().GetKnownUsers().empty());

    // Two spaces as the name and one as the password are accepted and stored unchanged, so the
    // fields are not trimmed before the check for empty text.
    AnswerLogin(L"  ", L" ");
    EXPECT_TRUE(LoginThroughRequest());
    EXPECT_EQ(VyLocalLoginUtils::GetInstance().GetKnownUsers(), (Users{{L"  ", L" "}}));
}

TEST_F(VyLocalLoginTest, DocumentWithTheNameAndAnotherPasswordLogsOutAndMerges)
{
    VyLocalLoginUtils& utils = VyLocalLoginUtils::GetInstance();
    AnswerLogin(L"ana", L"pw-mine-7");
    ASSERT_TRUE(LoginThroughRequest());

    // This document stands for one from another user: it has the same name with a different
    // password, and one name that is not known yet.
    hs::DocBuilder other;
    {
        VyLocalLoginDocData data(other.GetDocument());
        data.SetPairs({{L"ana", L"pw-theirs-9"}, {L"carl", L"c"}});
    }
    // The answer is for the logout message. It has to be queued before CheckDocumentUser, which
    // shows the message during the call.
    service_.Answer(0);
    utils.CheckDocumentUser(other.GetDocument());
    ASSERT_EQ(service_.Requests().size(), 2u);
    EXPECT_EQ(service_.Requests()[1].title, "Indications Layer");
    EXPECT_EQ(service_.Requests()[1].message,
              "Quillmark will do logout because this document uses your user name but different password.\n"
              " Please login again with correct password.");
    EXPECT_FALSE(utils.IsLoggedIn());
    EXPECT_EQ(utils.GetKnownUsers(), (Users{{L"ana", L"pw-theirs-9"}, {L"carl", L"c"}})) << "the document's password wins";

    // The password that came from the document is now the valid one for this name. This dialog is
    // the third request, and the count stays at 3 through the checks that follow.
    AnswerLogin(L"ana", L"pw-theirs-9");
    EXPECT_TRUE(LoginThroughRequest());
    utils.CheckDocumentUser(other.GetDocument());
    EXPECT_EQ(service_.Requests().size(), 3u) << "the same password shows nothing";
    EXPECT_TRUE(utils.IsLoggedIn());

    utils.RequestLogin();
    utils.ProcessLoginRequest();
    EXPECT_FALSE(utils.IsLoginRequested()) << "a request while logged in is cleared without a dialog";
    EXPECT_EQ(service_.Requests().size(), 3u);

    // Storing writes the merged list, so a document that had no record gets both ana and carl.
    hs::DocBuilder stored;
    utils.StoreToDocument(stored.GetDocument());
    EXPECT_EQ(VyLocalLoginDocData(stored.GetDocument()).GetPairs(), utils.GetKnownUsers());
    ExpectPasswordsNowhere({"pw-mine-7", "pw-theirs-9"});
}

TEST_F(VyLocalLoginTest, OutsideLocalModeNothingIsLoggedInOrChecked)
{
    VyLocalLoginUtils& utils = VyLocalLoginUtils::GetInstance();
    // The flag is set while local mode is on and then the mode is switched off. IsLoggedIn is
    // false although nobody logged out, so it depends on the mode as well as on the flag.
    utils.SetLoggedIn(true);
    login_->standalone = false;
    EXPECT_FALSE(utils.IsLocalMode());
    EXPECT_FALSE(utils.IsLoggedIn());

    hs::DocBuilder document;
    {
        VyLocalLoginDocData data(document.GetDocument());
        data.SetPairs({{L"", L"x"}});
    }
    // The document does hold a record, so the empty list of known users at the end shows that its
    // entry was not merged. The request is also dropped without opening a dialog.
    utils.CheckDocumentUser(document.GetDocument());
    utils.RequestLogin();
    utils.ProcessLoginRequest();
    EXPECT_FALSE(utils.IsLoginRequested());
    EXPECT_TRUE(service_.Requests().empty());
    EXPECT_TRUE(utils.GetKnownUsers().empty());
}

TEST_F(VyLocalLoginTest, RecordBytesAndDamagedRecords)
{
    hs::DocBuilder document;
    const hs::UIDRef doc = document.GetDocument();
    VyLocalLoginUtils::GetInstance().StoreToDocument(doc);
    EXPECT_EQ(LoginBlock(doc), Record({0, 0, 0, 0})) << "no known users: count 0";

    // The payload is the count and then name and password in turn: 4 bytes, 10 for "ana" and 8
    // each for "pa", "bo" and "pb", 38 in total.
    Bytes two;
    AppendUInt32(two, 2);
    AppendWide(two, "ana");
    AppendWide(two, "pa");
    AppendWide(two, "bo");
    AppendWide(two, "pb");
    SetLoginBlock(doc, Record(two));
    EXPECT_EQ(VyLocalLoginDocData(doc).GetPairs(), (Users{{L"ana", L"pa"}, {L"bo", L"pb"}}));
    {
        // The pairs are read and stored again through the class, and the block ends its life
        // before the raw bytes are compared.
        VyLocalLoginDocData data(doc);
        data.SetPairs(data.GetPairs());
    }
    EXPECT_EQ(LoginBlock(doc), Record(two)) << "written back in name order, byte for byte";

    // Three bytes less leave 35, so the last password announces 4 bytes of text and only 1 is
    // there. Record computes the header from the shortened payload, so only the inner length is
    // wrong. The first entry is kept and the incomplete one is dropped whole.
    Bytes cut(two.begin(), two.end() - 3);
    SetLoginBlock(doc, Record(cut));
    EXPECT_EQ(VyLocalLoginDocData(doc).GetPairs(), (Users{{L"ana", L"pa"}})) << "cut inside the second entry";

    // These are the largest unsigned and the largest signed 32-bit counts, with no entry behind
    // them. The reader has to stop at the end of the data instead of relying on the count.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        Bytes payload;
        AppendUInt32(payload, count);
        SetLoginBlock(doc, Record(payload));
        EXPECT_TRUE(VyLocalLoginDocData(doc).GetPairs().empty()) << count;
    }
}

TEST_F(VyLocalLoginTest, DialogLayout)
{
    // The name is set before the dialog is constructed, because the dialog fills its name field
    // from it.
    login_->loginName = L"ana";
    VyLocalLoginDialog dialog;
    EXPECT_EQ(dialog.getWidth(), 270);
    EXPECT_EQ(dialog.getHeight(), 120);
    EXPECT_EQ(dialog.GetButtonMode(), 0);
    EXPECT_EQ(dialog.GetOkButton(), nullptr);
    EXPECT_EQ(dialog.GetUserNameEditor().getText(), "ana");
    EXPECT_FALSE(dialog.GetUserNameEditor().isMultiLine());
    EXPECT_EQ(dialog.GetPasswordEditor().getPasswordCharacter(), static_cast<juce::juce_wchar>('*'));
    // The positions leave a margin of 10 in the 270 by 120 dialog: the exit button ends at 180 +
    // 80 = 260 across and 86 + 24 = 110 down. The two editors checked below also end at 110 + 150
    // = 260.
    const struct {
        const char* name;
        juce::Rectangle<int> bounds;
    } rows[] = {
        {"Username", {10, 10, 110, 24}},
        {"Password", {10, 44, 110, 24}},
        {"loginButton", {90, 86, 80, 24}},
        {"exitButton", {180, 86, 80, 24}},
    };
    for (const auto& row : rows) {
        // Labels and buttons are found by component name among the direct children, so renaming
        // one fails here before its bounds are read.
        juce::Component* found = nullptr;
        for (juce::Component* child : dialog.getChildren())
            if (child->getName() == row.name)
                found = child;
        ASSERT_NE(found, nullptr) << row.name;
        EXPECT_EQ(found->getBounds(), row.bounds) << row.name;
    }
    EXPECT_EQ(dialog.GetUserNameEditor().getBounds(), juce::Rectangle<int>(110, 10, 150, 24));
    EXPECT_EQ(dialog.GetPasswordEditor().getBounds(), juce::Rectangle<int>(110, 44, 150, 24));
    // The login button answers Return, the other Escape.
    for (juce::Component* child : dialog.getChildren()) {
        auto* button = dynamic_cast<juce::Button*>(child);
        if (button == nullptr)
            continue;
        // One flag serves both checks, so each button must have its own key and must not have the
        // other's.
        const bool login = button->getName() == "loginButton";
        EXPECT_EQ(button->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)), login) << button->getName();
        EXPECT_EQ(button->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)), !login) << button->getName();
    }
}

// The ids are static and shared by the whole test program. The test expects them to be 0 at the
// start and leaves them cleared for whatever runs next.
TEST(ZelFrontDocContextTest, HoldsTheTwoIdsUntilCleared)
{
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), 0);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), 0);
    ZelFrontDocContext::Set(41, 7);
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), 41);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), 7);
    ZelFrontDocContext::Clear();
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), 0);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), 0);
}

// Drawn users stored in a document's record, read back and stored again: the same users and the
// same bytes.
TEST(VyLocalLoginDocDataPropertyTest, DrawnUsersComeBackWhole)
{
    // One host serves all drawn cases, while each case builds its own document and so starts
    // without a record.
    hs::TestHost host;
    seeded_property::Check([] {
        hs::DocBuilder document;
        // The first generator draws the names and the second the passwords, both as wide text that
        // is not limited to ASCII as AppendWide is.
        const auto users = *rc::gen::container<VyLocalLoginDocData::Pairs>(seeded_property::WideText(),
                                                                          seeded_property::WideText());
        {
            VyLocalLoginDocData data(document.GetDocument());
            data.SetPairs(users);
        }
        // The bytes are kept before the second store, so the last check compares two separate
        // writes of the same users.
        const Bytes first = LoginBlock(document.GetDocument());
        {
            VyLocalLoginDocData data(document.GetDocument());
            // RC_ASSERT ends the case by throwing, which lets RapidCheck shrink the failing users
            // to a smaller example.
            RC_ASSERT(data.GetPairs() == users);
            data.SetPairs(data.GetPairs());
        }
        RC_ASSERT(LoginBlock(document.GetDocument()) == first);
    });
}

} // namespace
