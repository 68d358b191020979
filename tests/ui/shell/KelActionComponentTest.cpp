// The menu action component through the host's action API: the state of every action in each kind
// of context, the view toggles, the dispatch to the client operations and the about box.

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "common/VyLogger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "host/actions/ActionIDs.h"
#include "host/actions/Actions.h"
#include "host/actions/IActionComponent.h"
#include "host/alerts/AlertScript.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "testing/model/FakeVyKelPreferences.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelTagUtils.h"
#include "testing/SimulatedServer.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/session/VyLocalLoginDialog.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/KelActionOperations.h"
#include "ui/shell/KelActionResources.h"
#include "ui/shell/ZelPluginIDs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace action_component_test
{

// The model's preference commands as the component creates them.
constexpr hs::ClassID kRedPageCmd{0xC1A30};
constexpr hs::ClassID kInsertionPointsCmd{0xC1A4D};
constexpr hs::ClassID kAnnotLayerCmd{0xC1A3A};
// The implementation ids join two places: the registrations below bind them to the classes, and
// SetUp lists them in the command bosses it adds.
constexpr hs::ImplementationID kCommandDataImpl{0x7F108101};
constexpr hs::ImplementationID kPreferenceCommandImpl{0x7F108102};

// The state the host holds for every action before a refresh: a value no rule writes, so that an
// entry still holding it was left unchanged.
constexpr hs::int16 kHostState = 7;

// A preference command that journals ("test") its class and the calls made on its own data.
class ActionTestPreferenceCommand final : public hs::Command
{
public:
    explicit ActionTestPreferenceCommand(hs::IPMUnknown* boss) : Command(boss) {}

    void Do() override
    {
        // Taken from the command's own boss, not from the session. What is journalled is thus what
        // the component set on the command before processing it.
        const hs::InterfacePtr<IVyKelPreferences> data(this, IVyKelPreferences::kDefaultIID);
        std::string text = hs::ToHex(hs::GetClass(this));
        // Only the first argument is written, which is enough for the one-argument setters: a
        // red-page command gives "0xC1A30 SetShowRedPage(false)". A getter called on this data
        // would appear as well and break the expected text.
        for (const RecordedCall& call : static_cast<FakeVyKelPreferences*>(data.get())->Calls())
            text += " " + call.name + "(" + (call.arguments.empty() ? "" : call.arguments.front()) + ")";
        hs::Journal::Write("test", text);
    }
};

HS_REGISTER_IMPLEMENTATION(FakeVyKelPreferences, kCommandDataImpl);
HS_REGISTER_IMPLEMENTATION(ActionTestPreferenceCommand, kPreferenceCommandImpl);

// Answers from the set of held privileges; remembers every question.
class ActionTestPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit ActionTestPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Nothing is loaded, because the tests fill the held set themselves.
    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    // The answer depends on the privilege id alone. A question in the wrong unit or scope gets the
    // same answer and can be noticed only through the recorded triple.
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        asked.emplace(privilegeId, configUnitId, scopeId);
        return held.count(privilegeId) != 0;
    }

    std::set<int> held;
    // Mutable because the question is a const method. Being a set, it drops repeated questions, so
    // it tells what was asked but not how often.
    mutable std::set<std::tuple<int, int, int>> asked;
};

// The stopped flag, counting how often it is read.
class ActionTestKillUserMessage final : public hs::CPMUnknown<IZelKillUserMessage>
{
public:
    explicit ActionTestKillUserMessage(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool PopMessage(ZelKillUserMessageData&) override { return false; }
    bool IsServerClientStopped() const override
    {
        ++reads;
        return stopped;
    }

    bool stopped = false;
    // Lets the refresh test demand exactly one read, however many actions are in the list.
    mutable int reads = 0;
};

// The 44 actions of the component, in the order of the expected state strings below.
const std::vector<std::uint32_t> kActionIds{
    0x186200, 0x186202,                                         // about
    0x18620C, 0x18620D, 0x18620E, 0x18620F, 0x186210, 0x186211, // check-in variants
    0x186213,                                                   // undo check-out
    0x186215,                                                   // tag marks
    0x186219,                                                   // commit
    0x18621B,                                                   // preview snapshots
    0x186222, 0x186223,                                         // continuation, untagged text
    0x186231,                                                   // process DAM images
    0x186239,                                                   // update DAM images
    0x18623A,                                                   // red page
    0x18623F,                                                   // annotation layer
    0x186240,                                                   // merge
    0x186246,                                                   // presets (620)
    0x186247, 0x186248,                                         // local login, logout
    0x186249,                                                   // create EI (52 in the document's scope)
    0x18624A,                                                   // system copy
    0x18625D,                                                   // insertion points
    0x18625E, 0x18625F, 0x186260, 0x186261,                     // check-out variants, detach
    0x186267,                                                   // update styles
    0x186268,                                                   // deleted EIs
    0x18626C,                                                   // developer test
    0x18626D,                                                   // import styles (1083)
    0x18626E,                                                   // EI preview
    0x18626F,                                                   // choose insertion-point EI
    0x186270,                                                   // create insertion point
    0x186271, 0x186272, 0x186273,                               // box removal, unassign (1133)
    0x186274, 0x186275,                                         // all documents
    0x186278, 0x186279,                                         // tags, orphan insertion points
    0x18627A,                                                   // image descriptions
};

// The kinds of front document a row can ask for. The refresh test builds each one in its switch,
// and the combined kind depends on the document added last being in front.
enum class ActionFront
{
    kNone,
    kPage,          // a page document (id 5, CE 3, scope 4) holding EI 31 as the row says
    kReadOnlyPage,  // the same, a read-only copy
    kStyles,        // a styles reference document (type 9)
    kType3,         // a server document of type 3
    kStylesOverPage // a styles document in front of a page document that holds EI 31
};

constexpr int kHeldEi = 31;

// Sets up the host, the action component and the fakes for the suites below. Derived fixtures
// leave parts out or change the configuration through virtual methods; this works because SetUp
// runs after construction, when the overrides are in effect.
class KelActionComponentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        // Sends the log output to the temporary home, before anything else in the setup can write
        // a log line.
        VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
        // No content server: the one request a refresh may make (the image-description setup) is
        // refused at once.
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", ConfigText());
        resources_.id = kZelPluginID;
        resources_.name = "action-component-test";
        AddActionComponentResources(resources_);
        // The toggles create these commands by class id, but the classes belong to the model
        // plug-in, so the test supplies its own bosses under the same ids. Each gets a preference
        // object of its own for the new value.
        if (WithPreferenceCommands())
            for (hs::ClassID command : {kRedPageCmd, kInsertionPointsCmd, kAnnotLayerCmd})
                resources_.bosses.push_back(
                    {command, {{hs::IID_ICOMMAND, kPreferenceCommandImpl}, {IVyKelPreferences::kDefaultIID, kCommandDataImpl}}});
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        login_ = InstallWorkspaceFake<FakeLoginData>();
        privileges_ = InstallWorkspaceFake<ActionTestPrivileges>();
        kill_ = InstallWorkspaceFake<ActionTestKillUserMessage>();
        ASSERT_TRUE(login_ && privileges_ && kill_);
        // When left out, the two pointers stay null and the workspace has no such interfaces, so
        // the component has to cope with failed queries.
        if (WithViewInterfaces()) {
            tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
            preferences_ = InstallWorkspaceFake<FakeVyKelPreferences>();
            ASSERT_TRUE(tags_ && preferences_);
        }
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        InstallTestBlobs();
        // AddDocument casts a document's transient data to this fake, so the factory has to be in
        // place before the first document is made.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
        // Follows the installation of the login fake, which the singleton is to work with.
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override
    {
        // The builders go first, while the login singleton is still attached and the host still
        // exists.
        builders_.clear();
        // The flag lives in a process-wide singleton, and both a refresh row and the login dialog
        // test set it. Without the reset the next test in the process would start with a local
        // user.
        VyLocalLoginUtils::GetInstance().SetLoggedIn(false);
        // SetUp has no matching attach for this singleton; it is detached here all the same, so it
        // cannot keep a fake of this test for the next one.
        ZelPrivileges::GetInstance().Detach();
        ZelLoginData::GetInstance().Detach();
    }

    virtual bool WithPreferenceCommands() const { return true; }
    // The session's tag utilities and preferences.
    virtual bool WithViewInterfaces() const { return true; }
    // The base text is virtual so that a suite can append a section, as the developer suite does,
    // or replace it to name a running server.
    virtual std::string ConfigText() const { return "[HOST]\nHost=127.0.0.1\nPort=1\nScheme=http\n"; }

    // A new document with the system's record; it becomes the front document.
    KelDocument AddDocument(std::int32_t id, std::int32_t type, bool readOnly = false)
    {
        // The builder is kept until TearDown because the tests use its document after this call.
        // Holding it by pointer keeps the reference taken below valid when the vector grows.
        builders_.push_back(std::make_unique<hs::DocBuilder>());
        hs::DocBuilder& builder = *builders_.back();
        builder.AddSpread(1);
        KelDocument document(builder.GetDocument());
        document.SetDocumentId(id);
        document.SetDocType(type);
        document.SetReadOnly(readOnly);
        const hs::InterfacePtr<IVyTransDocData> transient(builder.GetDocument(), IVyTransDocData::kDefaultIID);
        auto* values = static_cast<FakeVyTransDocData*>(transient.get());
        // These two numbers return in the privilege test, where privilege 52 is expected to be
        // asked as {52, 3, 4}.
        values->getCeIdAnswer = 3;
        values->getPrivilegeScopeIdAnswer = 4;
        // Each new document is put in front of the earlier ones, which stay open. Tests use this
        // to change the context step by step.
        hs::SetFrontDocument(builder.GetDocument());
        return document;
    }

    KelDocument AddPageDocument(bool layoutHeld, bool contentHeld, std::int32_t version, bool readOnly = false)
    {
        KelDocument document = AddDocument(5, 1, readOnly);
        document.SetVersion(version);
        // The two flags change places here: this method takes layout before content, while
        // SetEiInfo takes content before layout. Passing them in the same order would swap the
        // "layout held" and "content held" rows.
        document.SetEiInfo(kHeldEi, 310, 0, contentHeld, layoutHeld);
        return document;
    }

    // Holds only what the preference commands above wrote, since no other code in these tests uses
    // that journal category.
    std::vector<std::string> TestJournal() { return host_.GetJournal().Texts("test"); }

    TestTemporaryHome home_;
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    ActionTestPrivileges* privileges_ = nullptr;
    ActionTestKillUserMessage* kill_ = nullptr;
    // This pointer and the next stay null in a suite that leaves the view interfaces out, so tests
    // there must not use them.
    FakeZelTagUtils* tags_ = nullptr;
    FakeVyKelPreferences* preferences_ = nullptr;
    // Declared last and so destroyed first, before the host, even if TearDown did not get as far
    // as clearing it.
    std::vector<std::unique_ptr<hs::DocBuilder>> builders_;
};

// One refresh context. states: one character per action of kActionIds ('u' left as the host had it,
// else the state written); spaces only group them.
struct ActionRefreshRow
{
    const char* name;
    ActionFront front;
    // The two held flags and the version are used only for the fronts that contain a page
    // document; for the others the values in the row have no effect.
    bool layoutHeld;
    bool contentHeld;
    // 0 stands for a page that has no version on the server. The row with it differs from "both
    // held" at two actions, undo check-out and merge.
    std::int32_t version;
    // Written to the login fake's standalone flag. The flag after it says whether a local user is
    // logged in, which then decides between the local login and logout entries.
    bool local;
    bool localUser;
    bool stopped;
    std::set<int> privileges;
    bool highlight;
    // The toggles show the digits in use: continuation marks answer true and give 3, untagged text
    // answers false and gives 1, hence the "31" in the rows with a server session. 0 is a disabled
    // entry.
    const char* states;
    // The tag-marks entry's menu text (translated); empty: none set.
    const char* tagMarksText;
};

// The test framework finds this by argument lookup and prints the row's name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ActionRefreshRow& row, std::ostream* out)
{
    *out << row.name;
}

// The four privilege ids that decide the state of some action in the table. The rows without
// privileges pass an empty set instead.
const std::set<int> kAllPrivileges{52, 620, 1083, 1133};

class KelActionComponentRefreshTest : public KelActionComponentFixture,
                                      public ::testing::WithParamInterface<ActionRefreshRow>
{
};

TEST_P(KelActionComponentRefreshTest, EachActionTakesTheStateOfItsRule)
{
    const ActionRefreshRow& row = GetParam();
    switch (row.front) {
    case ActionFront::kNone:
        break;
    case ActionFront::kPage:
        AddPageDocument(row.layoutHeld, row.contentHeld, row.version);
        break;
    case ActionFront::kReadOnlyPage:
        AddPageDocument(row.layoutHeld, row.contentHeld, row.version, true);
        break;
    case ActionFront::kStyles:
        AddDocument(6, 9);
        break;
    case ActionFront::kType3:
        AddDocument(7, 3);
        break;
    case ActionFront::kStylesOverPage:
        AddPageDocument(row.layoutHeld, row.contentHeld, row.version);
        // Added second, so the styles document is in front and the page document with the held EI
        // is merely open behind it.
        AddDocument(6, 9);
        break;
    }
    login_->standalone = row.local;
    VyLocalLoginUtils::GetInstance().SetLoggedIn(row.localUser);
    kill_->stopped = row.stopped;
    privileges_->held = row.privileges;
    tags_->isHighlightTagsAnswer = row.highlight;
    // These answers are the same for every row; only the highlight flag varies, because it also
    // decides the menu text of the tag-marks entry.
    tags_->isContinueTagAnswer = true;
    tags_->isShowUntaggedTextAnswer = false;
    preferences_->getShowRedPageAnswer = true;
    preferences_->getShowInsertionPointsAnswer = false;
    preferences_->getShowAnnotLayerAnswer = true;

    std::vector<hs::ActionID> asked;
    for (std::uint32_t id : kActionIds) {
        asked.emplace_back(id);
        // Each entry starts at 7, so that an action the component leaves alone can be told from
        // one it sets to 0.
        hs::Actions::Preset(hs::ActionID(id), kHostState);
    }
    // Added at the end, so that result i belongs to kActionIds[i] and the shared action is the
    // last result.
    asked.push_back(hs::kHostSharedActionID);
    hs::Actions::Preset(hs::kHostSharedActionID, kHostState);
    // Cleared after the documents and fakes are ready, so that a delegation found below was caused
    // by this refresh.
    host_.GetJournal().Clear();

    const std::vector<hs::Actions::Result> results = hs::Actions::Refresh(asked);

    std::string expected;
    for (const char* c = row.states; *c != '\0'; ++c)
        if (*c != ' ')
            expected += *c;
    // Fatal, because the loop below indexes by position. It also catches a row with a missing or
    // surplus character, which would otherwise shift the expected state of each later action.
    ASSERT_EQ(expected.size(), kActionIds.size());
    ASSERT_EQ(results.size(), kActionIds.size() + 1);
    for (std::size_t i = 0; i < kActionIds.size(); ++i) {
        // The characters are turned into numbers: 'u' becomes 7, the preset value, and '3' becomes
        // 3.
        const int want = expected[i] == 'u' ? kHostState : expected[i] - '0';
        EXPECT_EQ(results[i].state, want) << "action " << hs::ToHex(kActionIds[i]);
        EXPECT_FALSE(results[i].suppressed);
        if (kActionIds[i] != kToggleTagMarksActionID.Get())
            EXPECT_EQ(results[i].text, "") << "action " << hs::ToHex(kActionIds[i]);
    }
    // Index 9 is the tag-marks entry: two about actions, six check-in variants and undo check-out
    // come before it. The loop has skipped its text. If the order of kActionIds changes, this
    // index has to follow.
    EXPECT_EQ(results[9].text, row.tagMarksText);

    // The host's shared action goes to the host's own component, in the refresh, with the list.
    EXPECT_EQ(results.back().state, kHostState);
    bool delegated = false;
    // The refresh of the host's component is seen only through the journal. The entry must start
    // with the phrase and contain the shared id, since a delegation of other actions would not
    // count.
    for (const std::string& text : host_.GetJournal().Texts("action"))
        if (text.rfind("host component refresh", 0) == 0 && text.find(hs::ToHex(hs::kHostSharedActionID)) != std::string::npos)
            delegated = true;
    EXPECT_TRUE(delegated);
    EXPECT_EQ(kill_->reads, 1) << "the stopped flag is read once per refresh";
}

// The rule of each row's context, by group of kActionIds.
//                      ab chk-in undo tag com snap c/u dam upd red ann mrg pdf lgn ei  cpy ip  chk-out sty del dev imp prv cho cip box all tv  ai
const ActionRefreshRow kRefreshRows[] = {
    // Importing document styles needs a front document to import from.
    {"no document", ActionFront::kNone, false, false, 0, false, false, false, kAllPrivileges, true,
     "uu uuuuuu u 1 0 u 31 u 1 3 3 u 1 00 0 0 1 0000 0 u 0 0 0 1 0 000 00 uu 0", "Hide Tag Marks"},
    {"no document, no privileges", ActionFront::kNone, false, false, 0, false, false, false, {}, false,
     "uu uuuuuu u 1 0 u 31 u 1 3 3 u 0 00 0 0 1 0000 0 u 0 0 0 1 0 000 00 uu 0", "Show Tag Marks"},
    {"page document, both held", ActionFront::kPage, true, true, 2, false, false, false, kAllPrivileges, true,
     "uu 111111 1 1 1 1 31 1 1 3 3 1 1 00 1 1 1 1111 1 1 0 0 1 1 0 111 11 11 0", "Hide Tag Marks"},
    {"page document, layout held", ActionFront::kPage, true, false, 2, false, false, false, kAllPrivileges, true,
     "uu 100100 1 1 1 1 31 0 1 3 3 1 1 00 1 1 1 1111 1 1 0 0 1 1 0 111 11 11 0", "Hide Tag Marks"},
    {"page document, content held", ActionFront::kPage, false, true, 2, false, false, false, kAllPrivileges, true,
     "uu 010010 1 1 1 1 31 1 1 3 3 1 1 00 1 1 1 1111 1 1 0 0 1 1 0 111 11 11 0", "Hide Tag Marks"},
    {"page document, nothing held", ActionFront::kPage, false, false, 2, false, false, false, kAllPrivileges, true,
     "uu 000000 0 1 1 1 31 0 1 3 3 0 1 00 0 1 1 1111 1 1 0 0 1 1 0 111 00 11 0", "Hide Tag Marks"},
    {"page document without server version", ActionFront::kPage, true, true, 0, false, false, false, kAllPrivileges,
     true, "uu 111111 0 1 1 1 31 1 1 3 3 0 1 00 1 1 1 1111 1 1 0 0 1 1 0 111 11 11 0", "Hide Tag Marks"},
    {"page document, no privileges", ActionFront::kPage, true, true, 2, false, false, false, {}, true,
     "uu 111111 1 1 1 1 31 1 1 3 3 1 0 00 0 1 1 1111 1 1 0 0 1 1 0 000 11 11 0", "Hide Tag Marks"},
    {"read-only copy", ActionFront::kReadOnlyPage, true, true, 2, false, false, false, kAllPrivileges, true,
     "uu 111111 0 1 0 0 31 1 1 3 3 0 1 00 0 0 1 0000 0 0 0 0 1 0 0 000 11 00 0", "Hide Tag Marks"},
    {"styles document", ActionFront::kStyles, false, false, 0, false, false, false, kAllPrivileges, true,
     "uu uu1uu1 1 1 0 u 31 u 1 3 3 1 1 00 0 0 1 0000 0 u 0 0 0 1 0 000 00 uu 0", "Hide Tag Marks"},
    {"styles document over a page document", ActionFront::kStylesOverPage, true, false, 2, false, false, false,
     kAllPrivileges, true, "uu uu1uu1 1 1 0 u 31 u 1 3 3 1 1 00 0 0 1 0000 0 u 0 0 0 1 0 000 11 uu 0", "Hide Tag Marks"},
    {"type 3 document", ActionFront::kType3, false, false, 0, false, false, false, kAllPrivileges, true,
     "uu uuuuuu u 1 0 u 31 1 1 3 3 u 1 00 0 0 1 0000 0 u 0 0 0 1 0 000 00 uu 0", "Hide Tag Marks"},
    {"local mode, no local user", ActionFront::kPage, true, true, 2, true, false, false, kAllPrivileges, true,
     "uu 000000 0 0 0 0 00 0 0 0 3 0 0 10 0 0 0 0000 0 0 0 0 1 0 0 000 00 00 0", ""},
    {"local mode, a local user", ActionFront::kPage, true, true, 2, true, true, false, kAllPrivileges, true,
     "uu 000000 0 0 0 0 00 0 0 0 3 0 0 01 0 0 0 0000 0 0 0 0 1 0 0 000 00 00 0", ""},
    {"local mode without document", ActionFront::kNone, false, false, 0, true, false, false, kAllPrivileges, true,
     "uu 000000 0 0 0 0 00 0 0 0 3 0 0 10 0 0 0 0000 0 0 0 0 0 0 0 000 00 00 0", ""},
    {"stopped", ActionFront::kPage, true, true, 2, false, false, true, kAllPrivileges, true,
     "uu 000000 0 0 0 0 00 0 0 0 3 0 0 00 0 0 0 0000 0 0 0 0 0 0 0 000 00 00 0", ""},
    {"stopped in local mode", ActionFront::kPage, true, true, 2, true, false, true, kAllPrivileges, true,
     "uu 000000 0 0 0 0 00 0 0 0 3 0 0 00 0 0 0 0000 0 0 0 0 0 0 0 000 00 00 0", ""},
};

INSTANTIATE_TEST_SUITE_P(Contexts, KelActionComponentRefreshTest, ::testing::ValuesIn(kRefreshRows));

class KelActionComponentTest : public KelActionComponentFixture
{
protected:
    // Creates a component to be called directly, for lists and action ids that are not to pass
    // through the host's action API.
    hs::InterfacePtr<hs::IActionComponent> Component()
    {
        return hs::InterfacePtr<hs::IActionComponent>(
            hs::CreateObject2<hs::IActionComponent>(kKelActionComponentBoss, hs::IID_IACTIONCOMPONENT));
    }
};

TEST_F(KelActionComponentTest, PrivilegesAreAskedInTheirScopes)
{
    AddPageDocument(true, true, 2);
    privileges_->held = kAllPrivileges;
    // Four actions but three expected questions: for the styles import the document in front
    // already settles the state, and the remaining three each bring one privilege id.
    hs::Actions::Refresh({kCreateEiActionID, kPdfPresetsActionID, kImportDocumentStylesActionID,
                          kRemoveBoxesFromEiActionID});
    EXPECT_EQ(privileges_->asked, (std::set<std::tuple<int, int, int>>{{52, 3, 4}, {620, 0, 0}, {1133, 0, 0}}))
        << "1083 is asked only without a system document";
}

TEST_F(KelActionComponentTest, EntriesOutsideTheTableKeepTheHostState)
{
    AddPageDocument(true, true, 2);
    // The ids lie next to or between those of the table, such as 0x186201 between the two about
    // actions. A rule written for a range instead of single ids would change one of them.
    const std::vector<std::uint32_t> others{0x186201, 0x18620B, 0x186212, 0x186214, 0x18623B, 0x18627B, 0x1861FF, 0x1815};
    std::vector<hs::ActionStateList::Entry> entries;
    for (std::uint32_t id : others)
        entries.push_back({hs::ActionID(id), kHostState, {}, false});
    hs::ActionStateList list(entries);
    const hs::InterfacePtr<hs::IActiveContext> context(hs::GetExecutionContextSession(), hs::IID_IACTIVECONTEXT);
    Component()->RefreshActionStates(context.get(), &list, nullptr, nullptr);
    // Both the state and the text mark are checked, because setting a text would change an entry
    // even if the state stayed at 7.
    for (const hs::ActionStateList::Entry& entry : list.Entries()) {
        EXPECT_EQ(entry.state, kHostState) << hs::ToHex(entry.action);
        EXPECT_FALSE(entry.textSet) << hs::ToHex(entry.action);
    }
    // The component does not pass unknown ids on; the only delegation is the one for the shared
    // action.
    EXPECT_FALSE(host_.GetJournal().Contains("action", "host component refresh"));
}

TEST_F(KelActionComponentTest, TagUtilsTogglesWriteTheOppositeValue)
{
    struct Row
    {
        hs::ActionID action;
        bool current;
        std::string write;
    };
    for (const Row& row : {Row{kToggleTagMarksActionID, true, "SetHighlightTags"},
                           Row{kToggleTagMarksActionID, false, "SetHighlightTags"},
                           Row{kToggleContinueTagActionID, true, "SetContinueTag"},
                           Row{kToggleContinueTagActionID, false, "SetContinueTag"},
                           Row{kToggleShowUntaggedTextActionID, true, "SetShowUntaggedText"},
                           Row{kToggleShowUntaggedTextActionID, false, "SetShowUntaggedText"}}) {
        // Drops the calls of the previous row, so that the comparison below sees just the writes
        // of one action.
        tags_->Clear();
        tags_->isHighlightTagsAnswer = tags_->isContinueTagAnswer = tags_->isShowUntaggedTextAnswer = row.current;
        ASSERT_TRUE(hs::Actions::Perform(row.action));
        std::vector<RecordedCall> writes;
        // The fake records reads as well, and the toggle has to read before it writes. Only calls
        // whose name begins with "Set" are compared.
        for (const RecordedCall& call : tags_->Calls())
            if (call.name.rfind("Set", 0) == 0)
                writes.push_back(call);
        // Exactly one write is expected, with the opposite text: a current true must give "false".
        // A write to one of the other two settings would make the lists differ.
        EXPECT_EQ(writes, (std::vector<RecordedCall>{{row.write, {row.current ? "false" : "true"}}}))
            << hs::ToHex(row.action) << " from " << row.current;
    }
}

TEST_F(KelActionComponentTest, PreferenceTogglesProcessTheirCommandWithTheOppositeValue)
{
    preferences_->getShowRedPageAnswer = true;
    preferences_->getShowInsertionPointsAnswer = false;
    preferences_->getShowAnnotLayerAnswer = true;
    ASSERT_TRUE(hs::Actions::Perform(kToggleShowRedPageActionID));
    ASSERT_TRUE(hs::Actions::Perform(kToggleShowInsertionPointsActionID));
    ASSERT_TRUE(hs::Actions::Perform(kToggleShowAnnotLayerActionID));
    // The answer is changed by hand because the command works on its own data and leaves the
    // session's preferences as they were. Without this line the second toggle would ask for false
    // again.
    preferences_->getShowRedPageAnswer = false;
    ASSERT_TRUE(hs::Actions::Perform(kToggleShowRedPageActionID));
    EXPECT_EQ(TestJournal(), (std::vector<std::string>{"0xC1A30 SetShowRedPage(false)",
                                                       "0xC1A4D SetShowInsertionPoints(true)",
                                                       "0xC1A3A SetShowAnnotLayer(false)",
                                                       "0xC1A30 SetShowRedPage(true)"}));
    // A position of 0 means that the name starts with "Get". A setter here would mean that the
    // component had bypassed its command.
    for (const RecordedCall& call : preferences_->Calls())
        EXPECT_EQ(call.name.rfind("Get", 0), 0u) << "the session's own values are only read: " << call.name;
}

// Runs the toggles without the tag utilities and preferences in the workspace.
class KelActionComponentNoViewTest : public KelActionComponentFixture
{
protected:
    bool WithViewInterfaces() const override { return false; }
};

TEST_F(KelActionComponentNoViewTest, WithoutTagUtilsOrPreferencesTheTogglesDoNothingAndReadOff)
{
    host_.GetJournal().Clear();
    for (hs::ActionID action : {kToggleTagMarksActionID, kToggleContinueTagActionID, kToggleShowUntaggedTextActionID,
                                kToggleShowRedPageActionID, kToggleShowInsertionPointsActionID,
                                kToggleShowAnnotLayerActionID})
        EXPECT_TRUE(hs::Actions::Perform(action)) << hs::ToHex(action);
    EXPECT_TRUE(TestJournal().empty());
    // Missing preferences are noticed before a command is made; otherwise an attempt to create one
    // would be counted here.
    EXPECT_EQ(host_.GetJournal().Count("command"), 0u);
    const std::vector<hs::Actions::Result> results = hs::Actions::Refresh(
        {kToggleTagMarksActionID, kToggleContinueTagActionID, kToggleShowRedPageActionID, kToggleShowAnnotLayerActionID});
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].text, "Show Tag Marks");
    // A setting that cannot be read counts as off, so the entries get the plain enabled state and
    // not a disabled one.
    for (const hs::Actions::Result& result : results)
        EXPECT_EQ(result.state, hs::kActionEnabled) << hs::ToHex(result.action);
}

// Keeps the preferences but leaves the command bosses out, so that creating the command is the
// step that fails.
class KelActionComponentNoCommandTest : public KelActionComponentFixture
{
protected:
    bool WithPreferenceCommands() const override { return false; }
};

TEST_F(KelActionComponentNoCommandTest, WithoutTheCommandClassNothingIsProcessed)
{
    preferences_->getShowRedPageAnswer = true;
    host_.GetJournal().Clear();
    for (hs::ActionID action : {kToggleShowRedPageActionID, kToggleShowInsertionPointsActionID, kToggleShowAnnotLayerActionID})
        EXPECT_TRUE(hs::Actions::Perform(action)) << hs::ToHex(action);
    EXPECT_TRUE(TestJournal().empty());
    // Each toggle tries once to create its command, in the order performed, and goes no further.
    // The values were readable, so the attempt itself is what ends each action.
    EXPECT_EQ(host_.GetJournal().Texts("command"),
              (std::vector<std::string>{"cannot create 0xC1A30", "cannot create 0xC1A4D", "cannot create 0xC1A3A"}));
    for (const RecordedCall& call : preferences_->Calls())
        EXPECT_EQ(call.name.rfind("Get", 0), 0u) << call.name;
}

TEST_F(KelActionComponentTest, ClientOperationsGetTheirFlagsAndTheContextDocument)
{
    // Declared ahead of the scope below, because the fakes write into it by reference and must not
    // outlive it.
    std::vector<std::string> calls;
    KelActionOperations fakes;
    fakes.checkInActiveDocument = [&](bool revision, bool layout, bool content) {
        // The flags print as 0 or 1 in the order revision, layout, content, so "check-in 110" is a
        // layout check-in with a revision and without content.
        calls.push_back("check-in " + std::to_string(revision) + std::to_string(layout) + std::to_string(content));
    };
    fakes.undoCheckOutActiveDocument = [&] { calls.push_back("undo"); };
    fakes.importDocumentStyles = [&](KelDocument& document) {
        // This operation receives the document itself, the merge below only its id. Printing the
        // id makes the two comparable.
        calls.push_back("import " + std::to_string(document.GetDocumentId()));
    };
    fakes.uploadDocumentImages = [&] { calls.push_back("upload"); };
    fakes.mergeServerVersion = [&](std::int32_t documentId) { calls.push_back("merge " + std::to_string(documentId)); };
    // Puts the fakes in place of the client operations until the end of the test.
    const KelActionOperations::Scoped scope(fakes);

    struct Row
    {
        hs::ActionID action;
        const char* call;
    };
    const Row rows[] = {
        {kCheckInLayoutActionID, "check-in 010"},
        {kCheckInContentActionID, "check-in 001"},
        {kCheckInLayoutContentActionID, "check-in 011"},
        {kCheckInLayoutRevisionActionID, "check-in 110"},
        {kCheckInContentRevisionActionID, "check-in 101"},
        {kCheckInLayoutContentRevisionActionID, "check-in 111"},
        {kUndoCheckOutActionID, "undo"},
        {kMergeServerVersionActionID, "merge 5"},
        {kImportDocumentStylesActionID, "import 5"},
        {kProcessDamImagesActionID, "upload"},
    };
    AddPageDocument(true, true, 2);
    for (const Row& row : rows) {
        // Emptied for each row, so that the comparison also proves that an action calls one
        // operation and calls it once.
        calls.clear();
        ASSERT_TRUE(hs::Actions::Perform(row.action));
        EXPECT_EQ(calls, std::vector<std::string>{row.call}) << hs::ToHex(row.action);
    }

    // Without a document the operations that take it still run, on nothing.
    builders_.clear();
    // Closes what the host still has open, so that no document is left as the context for the two
    // actions below.
    host_->GetDocuments().CloseAllSilently();
    calls.clear();
    ASSERT_TRUE(hs::Actions::Perform(kMergeServerVersionActionID));
    ASSERT_TRUE(hs::Actions::Perform(kImportDocumentStylesActionID));
    // The id 0 stands for no document in both cases; the import operation even receives a document
    // object, which has nothing behind it.
    EXPECT_EQ(calls, (std::vector<std::string>{"merge 0", "import 0"}));
}

TEST_F(KelActionComponentTest, UnlistedActionsAndEmptyOperationsDoNothing)
{
    // No operation is set, so the component has to check each one before calling it.
    const KelActionOperations::Scoped scope(KelActionOperations{});
    AddPageDocument(true, true, 2);
    host_.GetJournal().Clear();
    const hs::InterfacePtr<hs::IActiveContext> context(hs::GetExecutionContextSession(), hs::IID_IACTIVECONTEXT);
    const hs::InterfacePtr<hs::IActionComponent> component = Component();
    // These ids go straight to the component, to show that it ignores them itself whatever the
    // host would do with them.
    for (std::uint32_t id : {0x186201u, 0x186212u, 0x18627Bu, 0x18627Fu, 0x1861FFu, 0x1814u})
        component->PerformAction(context.get(), hs::ActionID(id), nullptr, nullptr);
    for (hs::ActionID action : {kCheckInLayoutActionID, kUndoCheckOutActionID, kMergeServerVersionActionID,
                                kImportDocumentStylesActionID, kProcessDamImagesActionID})
        EXPECT_TRUE(hs::Actions::Perform(action));
    EXPECT_EQ(host_.GetJournal().Count("alert"), 0u);
    // Not even a read is allowed here, so an unlisted id cannot have reached one of the toggles.
    EXPECT_TRUE(tags_->Calls().empty());
    EXPECT_FALSE(host_.GetJournal().Contains("action", "host component"));
}

// "About Zel..." tells of the client, "About Zel Plug-in..." of the plug-ins: each its own text.
TEST_F(KelActionComponentTest, AboutBoxesShowTheirOwnTextsWithOneButton)
{
    host_.GetJournal().Clear();
    ASSERT_TRUE(hs::Actions::Perform(kAboutActionID));
    ASSERT_TRUE(hs::Actions::Perform(kAboutPluginActionID));
    // The journal line holds the labels too: two of the three are empty, which is how a single
    // button shows. The version number stands in both expected texts, so a new version must be
    // entered in each.
    const std::string client = "modal \"Zel client for the page-layout host.\nVersion 6.1.16\" [\"OK\", \"\", \"\"] "
                               "default 1 icon 1 -> 1";
    const std::string plugIn =
        "modal \"Zel Plug-in: the user-interface plug-in (ZelPlugin) with its model plug-in (ZelModelPlugin), which "
        "bring the Zel content server's browser, palettes, check-out and check-in into the page-layout host.\n"
        "Plug-in version 6.1.16\" [\"OK\", \"\", \"\"] default 1 icon 1 -> 1";
    EXPECT_EQ(host_.GetJournal().Texts("alert"), (std::vector<std::string>{client, plugIn}));
}

// Without a server session (no local client service at start-up) the user still logs in locally:
// "Local Login..." is enabled, runs the login dialog, and the name typed becomes the login name.
TEST_F(KelActionComponentTest, WithoutASessionLocalLoginIsEnabledAndLogsTheUserIn)
{
    login_->standalone = true;
    // Gives the two states as a pair, login first and logout second, from a fresh refresh at each
    // call.
    const auto states = [] {
        std::vector<int> result;
        for (const hs::Actions::Result& entry : hs::Actions::Refresh({kLocalLoginActionID, kLocalLogoutActionID}))
            result.push_back(entry.state);
        return result;
    };
    EXPECT_EQ(states(), (std::vector<int>{hs::kActionEnabled, hs::kActionDisabled}));

    ScriptedModalService modal;
    // The answer is prepared before the action is performed, because the dialog runs and closes
    // inside that call.
    modal.AnswerDialog([](VyJuceDialogComponent& component) {
        // A cast to a reference throws if a different dialog appears, so the script cannot fill in
        // the wrong one.
        auto& dialog = dynamic_cast<VyLocalLoginDialog&>(component);
        dialog.GetUserNameEditor().setText("ana", false);
        dialog.GetPasswordEditor().setText("local-secret", false);
        ScriptedModalService::PressButton(dialog, "loginButton");
    });
    ASSERT_TRUE(hs::Actions::Perform(kLocalLoginActionID));

    // Fatal, because the next line reads the first request.
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Login");
    EXPECT_TRUE(VyLocalLoginUtils::GetInstance().IsLoggedIn());
    EXPECT_EQ(login_->loginName, L"ana");
    // The two entries have changed places: once a local user is in, only the logout is offered.
    EXPECT_EQ(states(), (std::vector<int>{hs::kActionDisabled, hs::kActionEnabled}));
}

// The developer setting is read once per process: its own suite.
class KelActionComponentDeveloperTest : public KelActionComponentFixture
{
protected:
    std::string ConfigText() const override
    {
        // Appended to the base text, so the host section with its refused port stays and no server
        // is needed.
        return KelActionComponentFixture::ConfigText() + "[DEBUG]\nDeveloperTest=true\n";
    }
};

TEST_F(KelActionComponentDeveloperTest, TheDeveloperSettingEnablesTheDeveloperTest)
{
    // With these two set the refresh table gives 0 for nearly every action, and for this one in
    // each row. The enabled state can therefore come only from the setting.
    login_->standalone = true;
    kill_->stopped = true;
    const std::vector<hs::Actions::Result> results = hs::Actions::Refresh({kDeveloperTestActionID});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, hs::kActionEnabled) << "whatever the mode";
}

// The image-description service configured by the content server's answer to its setup command.
class KelActionComponentImageDescriptionTest : public KelActionComponentFixture
{
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, which writes the configuration and for that calls the
        // ConfigText below; the port is known only once the server runs.
        ASSERT_TRUE(server_.Start()) << server_.ErrorText();
        // The setup holds a call template and three paths into it. For example,
        // messages[0].content[1].image_url.url names the second content entry's "url", which is
        // empty in the template.
        const std::string setup =
            R"({"apiKey": "sk-test", "url": "http://127.0.0.1:9/v1", "call": {"messages": [{"content": [)"
            R"({"text": "Describe."}, {"image_url": {"url": "", "detail": "auto"}}]}]},)"
            R"("imageValue": "messages[0].content[1].image_url.url", "textValue": "messages[0].content[0].text",)"
            R"("highResValue": "messages[0].content[1].image_url.detail"})";
        // The answer is in place before the plug-in loads, so the setup command finds it whenever
        // it is sent.
        server_.SetAnswer(316, SimAnswer::Data({SimValue::CString(setup)}));
        KelActionComponentFixture::SetUp();
    }

    std::string ConfigText() const override
    {
        // Replaces the base text instead of extending it, since the host section must name this
        // server's port and not the refused one.
        return "[HOST]\nHost=127.0.0.1\nPort=" + std::to_string(server_.Port()) + "\nScheme=http\n";
    }

    hs::int16 RefreshedState()
    {
        // Preset again for each call, so that a result of 7 means this refresh left the entry
        // alone and not that an earlier value remained.
        hs::Actions::Preset(kGenerateImageDescriptionsActionID, kHostState);
        return hs::Actions::Refresh({kGenerateImageDescriptionsActionID}).at(0).state;
    }

    SimulatedServer server_;
};

TEST_F(KelActionComponentImageDescriptionTest, AConfiguredServiceEnablesItForPageDocumentsOnly)
{
    // With the service configured, the entry is left alone when no page document is in front. In
    // the refresh table, where the setup request is refused, the same context gives 0.
    EXPECT_EQ(RefreshedState(), kHostState) << "no document";
    AddDocument(6, 9);
    EXPECT_EQ(RefreshedState(), kHostState) << "styles document";
    AddPageDocument(true, true, 2);
    EXPECT_EQ(RefreshedState(), hs::kActionEnabled) << "page document";
    AddPageDocument(true, true, 2, true);
    // A read-only copy is still a page document, so the rule applies and writes the disabled state
    // instead of leaving the host's value.
    EXPECT_EQ(RefreshedState(), hs::kActionDisabled) << "read-only copy";
    std::size_t setups = 0;
    // Four refreshes have been made by now, and just one of them may have sent the setup command.
    // As its result is kept for the process, a second test run in the same process would find no
    // request at its own server.
    for (const SimRequest& request : server_.Journal().Requests())
        setups += request.commandType == 316 ? 1 : 0;
    EXPECT_EQ(setups, 1u) << "the setup is asked once per process";
}

} // namespace action_component_test
