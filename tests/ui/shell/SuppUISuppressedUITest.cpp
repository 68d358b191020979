// The plug-in's suppressed-UI answers, asked through the host's questions.

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "host/actions/SuppressedUI.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "testing/model/FakeVyKelTextSuite.h"
#include "testing/model/FakeVyTransDocData.h"
#include "ui/session/ZelFrontDocContext.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Answers from the set of held privileges; remembers the last question's arguments.
class SuppUITestPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    // Forwards the boss to the CPMUnknown base. The fixture gets its instance from
    // InstallWorkspaceFake and then steers it by writing the public fields.
    explicit SuppUITestPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Loads nothing, so a test's choice of held privileges cannot be overwritten by a reload.
    void LoadPrivileges() override {}
    // Object privileges are refused throughout; the rows of this table vary only what HasPrivilege
    // answers.
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    // Only the privilege ID decides the answer. The two scope arguments are recorded but not
    // compared, so a wrong scope shows up in a check of last and not in the answer itself.
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // Recorded before the lookup, so a refused question leaves its arguments behind just as a
        // granted one does. Each call overwrites the one before.
        last = {privilegeId, configUnitId, scopeId};
        return held.count(privilegeId) != 0;
    }

    // Replaced as a whole by Run for each row, so no privilege carries over from the row before.
    std::set<int> held;
    // Mutable because HasPrivilege is const. It starts as three zeros, which is no proof that a
    // question was asked.
    mutable std::tuple<int, int, int> last{};
};

// The front documents of the table.
enum class Front
{
    // Show leaves builder_ empty for this one, so there is no document at all.
    kNone,
    kForeign,           // no server id
    kReadOnly,          // a read-only copy of a system document
    kEditable,          // a page document, its one EI checked out for layout and content on every page
    kEditablePartly,    // as kEditable, with a second EI checked out for layout only on the last page
    kEditableNoScope,   // as kEditable without CE id and scope id
    kLayoutDocPartly,   // as kEditablePartly, of document type 2
};

// The host question a row puts. The Alt values ask a second slot with a table of its own: 0x2104
// is suppressed through kActionAlt but not through kAction.
enum class Ask
{
    kAction,
    kActionAlt,
    kControl,
    kControlAlt,
    kDragDrop,
    kMenu,
};

// One line of the table: the state to set up, the question, and the one answer expected for every
// ID and every path listed in it. A row whose two lists are both empty would check nothing.
struct SuppRow
{
    Front front;
    // The privilege IDs answered with yes while the row runs; all others are refused.
    std::set<int> held;
    // Copied to the login fake's standalone field. When true, the general-privilege actions are
    // suppressed even for a user holding everything.
    bool local;
    // Written straight into ZelFrontDocContext, so a row can set it independently of the
    // document's real check-out state.
    bool framesFlag;
    // Also written straight into the context. It may contradict the front document, which is how
    // the rows tell rules that read the flag from rules that look at the document.
    bool docFlag;
    Ask ask;
    std::vector<std::uint32_t> ids; // the actions or widgets asked about
    std::uint32_t parent;           // the control's parent's widget ID; 0: none
    std::vector<std::string> paths; // for kMenu
    bool expected;
};

// The first argument of SetEiInfo for the EI that every system document gets. The pages refer to
// it by the second argument, 310.
constexpr int kFullEi = 31;
// The additional EI of the two partly scenarios; the last page refers to it as 320.
constexpr int kPartlyEi = 32;

// Loads a plug-in that holds nothing but the suppressed-UI boss, puts fakes behind login,
// privileges and model utilities, and lets Run walk a table. Per row, Show provides the front
// document, the fakes and context flags take the row's values, and Answer puts the question
// through the host's own entry points.
class SuppUISuppressedUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that the plug-in is loaded with the temporary home already in place.
        home_.UseAsHome();
        const hs::PlugInResources& zel = ZelPluginResources();
        resources_.id = hs::PluginID(0x7F107D01);
        resources_.name = "suppressed-ui-test";
        // Takes over only the boss under test from the real resources, with its real interface
        // table. The plug-in's other classes stay unregistered here.
        for (const auto& boss : zel.bosses)
            if (boss.id == kZelSuppressedUIBoss)
                resources_.bosses.push_back(boss);
        // Listed as a service provider as well as a boss, since the tests never create the object
        // themselves and reach it only through the host's questions.
        resources_.serviceProviders = {{kZelSuppressedUIBoss}};
        // The plug-in reads resources_ through the pointer it was constructed with, so the fields
        // above must be filled before this call.
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        // The returned pointers are kept so that Run can change the fakes' answers between rows
        // without installing them again.
        login_ = InstallWorkspaceFake<FakeLoginData>();
        privileges_ = InstallWorkspaceFake<SuppUITestPrivileges>();
        ASSERT_TRUE(login_ && privileges_);
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        InstallTestBlobs();
        // Added to the document boss before any document is built, so each document that Show
        // creates answers for IVyTransDocData with this fake. The cast in Show depends on it.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
        // Attached only once the login fake is in the workspace.
        ZelLoginData::GetInstance().Attach();
        // The context is static and outlives a test, so flags left by an earlier one are dropped
        // here and again in TearDown.
        ZelFrontDocContext::Clear();
    }

    void TearDown() override
    {
        // The document goes first, while the host, the plug-in and the attached session objects
        // still exist.
        builder_.reset();
        ZelFrontDocContext::Clear();
        // Both session singletons outlive the fixture while the fakes do not, so each is detached
        // before the members are destroyed.
        ZelPrivileges::GetInstance().Detach();
        ZelLoginData::GetInstance().Detach();
    }

    // Makes the scenario's document the front one (kNone closes it).
    void Show(Front front)
    {
        // Consecutive rows with the same front share one document, which keeps long tables cheap.
        // A test that alters the document must therefore not count on a fresh one from the next
        // call with the same value. kNone never takes this exit, as builder_ is then empty.
        if (builder_ && front == shown_)
            return;
        // Releases the old document before a new one is built, so at most one exists at a time.
        builder_.reset();
        shown_ = front;
        if (front == Front::kNone)
            return;
        builder_ = std::make_unique<hs::DocBuilder>();
        builder_->AddSpread(2);
        // The partly scenarios need a last page that differs from the first; with a single page,
        // no page would keep EI 310.
        ASSERT_GE(builder_->GetPages().size(), 2u);
        KelDocument document(builder_->GetDocument());
        // Being a system document means having a non-zero document ID: 5 here, 0 for the foreign
        // one.
        const bool system = front != Front::kForeign;
        document.SetDocumentId(system ? 5 : 0);
        document.SetReadOnly(front == Front::kReadOnly);
        // Type 1 is the page document, and type 2 is the only difference between kLayoutDocPartly
        // and kEditablePartly.
        document.SetDocType(front == Front::kLayoutDocPartly ? 2 : 1);
        const hs::InterfacePtr<IVyTransDocData> transient(builder_->GetDocument(), IVyTransDocData::kDefaultIID);
        ASSERT_TRUE(transient);
        // Valid because SetUp installed exactly this class under the interface's ID on every
        // document.
        auto* ids = static_cast<FakeVyTransDocData*>(transient.get());
        // The IDs 3 and 4 differ from each other and from zero, so the later check for (56, 3, 4)
        // would notice swapped or missing scope arguments.
        ids->getCeIdAnswer = front == Front::kEditableNoScope ? 0 : 3;
        ids->getPrivilegeScopeIdAnswer = front == Front::kEditableNoScope ? 0 : 4;
        // The two trailing flags are content and layout, in that order: true, true here for both,
        // against false, true for the layout-only EI below.
        document.SetEiInfo(kFullEi, 310, 0, true, true);
        const bool partly = front == Front::kEditablePartly || front == Front::kLayoutDocPartly;
        if (partly)
            document.SetEiInfo(kPartlyEi, 320, 0, false, true);
        const std::vector<hs::UID> pages = builder_->GetPages();
        // Gives each page its EI. With two pages a partly scenario yields 310 for index 0 and 320
        // for index 1, where i + 1 equals the page count; otherwise both get 310.
        for (std::size_t i = 0; i < pages.size(); ++i)
            VyZiPageData(ZiPage(hs::UIDRef(builder_->GetDataBase(), pages[i])))
                .SetEiId(partly && i + 1 == pages.size() ? 320 : 310);
        // Made the front document last, so nothing can ask about it while its IDs and EIs are half
        // set.
        hs::SetFrontDocument(builder_->GetDocument());
    }

    // Puts exactly one question to the host. kMenu uses the path and ignores the ID; the other
    // kinds use the ID and ignore the path, and only the control kinds pass on the row's parent.
    static bool Answer(const SuppRow& row, std::uint32_t id, const std::string& path)
    {
        switch (row.ask) {
        case Ask::kAction:
            return hs::suppressed::CheckAction(hs::ActionID(id));
        case Ask::kActionAlt:
            return hs::suppressed::CheckActionAlt(hs::ActionID(id));
        case Ask::kControl:
            return hs::suppressed::CheckControl(hs::WidgetID(id), hs::WidgetID(row.parent));
        case Ask::kControlAlt:
            return hs::suppressed::CheckControlAlt(hs::WidgetID(id), hs::WidgetID(row.parent));
        case Ask::kDragDrop:
            return hs::suppressed::CheckDragDropControl(hs::WidgetID(id), hs::WidgetID(row.parent));
        case Ask::kMenu:
            return hs::suppressed::CheckMenuPath(hs::PMString(path.c_str()));
        }
        // The cases above cover all six values, so this is reached only by a value outside the
        // enum.
        return false;
    }

    // Runs the rows in order and sets every input anew for each, so a row's result does not depend
    // on its position. Failures are reported with the row's index and do not stop the table.
    void Run(const std::vector<SuppRow>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SuppRow& row = rows[i];
            // Before the flags, so that whatever a change of document does to the context, the
            // row's own values are the ones in force when the questions are asked.
            Show(row.front);
            privileges_->held = row.held;
            login_->standalone = row.local;
            ZelFrontDocContext::SetFramesNotCheckedOut(row.framesFlag);
            ZelFrontDocContext::SetEditableSystemDocument(row.docFlag);
            // The row number is streamed before std::hex takes effect, so a failure shows the row
            // in decimal and the ID in hexadecimal.
            for (std::uint32_t id : row.ids)
                EXPECT_EQ(Answer(row, id, {}), row.expected) << "row " << i << " id 0x" << std::hex << id;
            // A row for kMenu leaves ids empty and lists paths instead; the ID 0 passed here is
            // not used.
            for (const std::string& path : row.paths)
                EXPECT_EQ(Answer(row, 0, path), row.expected) << "row " << i << " path " << path;
        }
    }

    // Declared first and so destroyed last, after the host and the plug-in that may use the
    // directory.
    TestTemporaryHome home_;
    hs::PlugInResources resources_;
    // Keeps a pointer to resources_, which therefore has to be declared before it. The host comes
    // after both and is destroyed before them.
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
    // Not deleted here. The pointer is set in SetUp and usable for the length of one test.
    FakeLoginData* login_ = nullptr;
    SuppUITestPrivileges* privileges_ = nullptr;
    std::unique_ptr<hs::DocBuilder> builder_;
    // Meaningful only while builder_ holds a document; Show checks both together.
    Front shown_ = Front::kNone;
};

// A few IDs of each slot's rows, the range ends among them.
const std::vector<std::uint32_t> kLacks54Actions{0x10C, 0x6972, 0x6A04, 0x6A64, 0xB101, 0x1A707, 0x1D33E, 0x1D344, 0x1D3F2};
// Suppressed in an editable system document when privilege 55 is missing in its scope. Asked
// through the Alt slot, the same IDs are not suppressed.
const std::vector<std::uint32_t> kLacks55Actions{0x2103, 0x210F, 0x2120, 0x2126, 0x2149, 0x214D};
const std::vector<std::uint32_t> kLacks56Actions{0xA06, 0x4002, 0x4004, 0x4019, 0x7206, 0x7217};
// The counterpart for the Alt slot, also tied to privilege 55. 0x2104 appears in kOutsideActions
// too, which shows that the two tables are kept apart.
const std::vector<std::uint32_t> kLacks55AltActions{0x2104, 0x2105, 0x210E, 0x211B, 0x214C};
// Suppressed in a page document when a check-out is incomplete, and also in a fully checked-out
// one when the user holds 1124.
const std::vector<std::uint32_t> kDocOutActions{0x1803, 0x1806, 0x181B, 0x5F1A, 0x6101};
// These follow the frames flag alone: docFlag does not move them, and they react even without a
// front document.
const std::vector<std::uint32_t> kFramesOutActions{0x2C02, 0x2C0E, 0x2C29, 0xAD01, 0x1091C, 0x10924, 0x17502};
// These follow the editable-document flag alone. An editable front document with the flag off
// leaves them unsuppressed.
const std::vector<std::uint32_t> kDocFlagActions{0x2C83, 0x4806};
// True for an editable system document and also with no document at all; false for foreign
// documents and read-only copies.
const std::vector<std::uint32_t> kEditableElseTrueActions{0xA50D, 0xA512, 0xA513};
const std::vector<std::uint32_t> kAlwaysActions{0x18623B, 0x18623C, 0x18623D};
// Suppressed when the user lacks the general privilege, and in local mode even when the user holds
// it. The front document plays no part.
const std::vector<std::uint32_t> kGeneralPrivilegeActions{0x186227, 0x186229, 0x186269};
// Only the login's standalone state decides these; privileges and document make no difference in
// the rows.
const std::vector<std::uint32_t> kLocalActions{0x18626A, 0x18626B, 0x186277};
// Next to the rows or only in the other slot's table: never suppressed.
const std::vector<std::uint32_t> kOutsideActions{0x10B, 0x6A07, 0x1D33D, 0x2104, 0x2C0F, 0x186226, 0x18623E};
// Tied to privilege 56 in the plain control slot. The Alt slot does not know them.
const std::vector<std::uint32_t> kLacks56Controls{0x2B1B, 0x400B, 0x400C, 0x4033, 0x407D, 0x4088};
const std::vector<std::uint32_t> kLacks55Controls{0x2107, 0x210A, 0x212A, 0x2170};
const std::vector<std::uint32_t> kLacks54Controls{0x6915, 0x6A1A, 0x11501};
// The drag-and-drop table has its own ranges: 0x2103 and 0x2116 are in, whereas 0x2102 and 0x2118
// are among the IDs expected to be out.
const std::vector<std::uint32_t> kLacks55DragDrop{0x2101, 0x2103, 0x2109, 0x2116, 0x2117, 0x216F};
const std::vector<std::string> kFontMenus{"Main:&Type:&Font", "Main:&Type:Size", "RtMouseText:&Font",
                                          "RtMouseText:Size", "Main:CharPanelPopup:Bold", "CharPanelPopup"};
// Near misses of the font menus: a path that stops too early, one in other letter case, one that
// goes a level deeper and a truncated popup name. Matching must be exact for these to stay
// unsuppressed.
const std::vector<std::string> kOtherMenus{"Main:&Type", "main:&type:&font", "Main:&Type:&Font:More", "CharPanel"};

const std::set<int> kNone{};
// Every privilege ID the rows rely on. Holding one does not always release the UI: 1121 and 1124
// switch suppression on, so this set is not simply the opposite of kNone.
const std::set<int> kAll{54, 55, 56, 1084, 1087, 1114, 1121, 1124};

// With no document there is no scope to look privileges up in, so the 54, 55 and 56 rules stay
// quiet although nothing is held. What remains are the fixed answers, the general privileges,
// local mode and the two context flags.
TEST_F(SuppUISuppressedUITest, WithoutAFrontDocumentOnlyTheDocumentlessAnswersSuppress)
{
    Run({
        {Front::kNone, kNone, false, false, false, Ask::kAction, kLacks54Actions, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kLacks55Actions, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kLacks56Actions, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kActionAlt, kLacks55AltActions, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, {0x105, 0x10F, 0x1814, 0x9C02}, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kDocOutActions, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kEditableElseTrueActions, 0, {}, true},
        {Front::kNone, kNone, false, false, false, Ask::kControl, {0xA54B}, 0, {}, true},
        {Front::kNone, kNone, false, false, false, Ask::kControl, {0x183B, 0x183C, 0x480E}, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kDragDrop, {0x1835}, 0, {}, false},
        {Front::kNone, kNone, false, false, false, Ask::kMenu, {}, 0, kFontMenus, false},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kAlwaysActions, 0, {}, true},
        // The general privileges are the user's, document or none.
        {Front::kNone, kNone, false, false, false, Ask::kAction, kGeneralPrivilegeActions, 0, {}, true},
        {Front::kNone, kAll, false, false, false, Ask::kAction, kGeneralPrivilegeActions, 0, {}, false},
        {Front::kNone, kAll, true, false, false, Ask::kAction, kGeneralPrivilegeActions, 0, {}, true},
        {Front::kNone, kAll, false, false, false, Ask::kAction, kLocalActions, 0, {}, false},
        {Front::kNone, kNone, true, false, false, Ask::kAction, kLocalActions, 0, {}, true},
        // The two flags are read as the selection observer left them.
        {Front::kNone, kNone, false, true, true, Ask::kAction, kFramesOutActions, 0, {}, true},
        {Front::kNone, kNone, false, false, false, Ask::kAction, kFramesOutActions, 0, {}, false},
        {Front::kNone, kNone, false, true, true, Ask::kAction, kDocFlagActions, 0, {}, true},
        {Front::kNone, kNone, false, false, false, Ask::kControl, {0x480E}, 0, {}, false},
    });
}

// Neither kind of document is editable, so the rules bound to a document's scope or check-outs
// stay quiet even without privileges. The always-suppressed actions and the local ones are
// unaffected by that.
TEST_F(SuppUISuppressedUITest, ForeignDocumentsAndReadOnlyCopiesSuppressAlmostNothing)
{
    for (Front front : {Front::kForeign, Front::kReadOnly}) {
        // 0x105 is the one action on which the two documents differ: suppressed for the read-only
        // copy, not for the foreign document.
        const bool copy = front == Front::kReadOnly;
        Run({
            {front, kNone, false, false, false, Ask::kAction, kLacks54Actions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kAction, kLacks55Actions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kAction, kLacks56Actions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kActionAlt, kLacks55AltActions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kControl, kLacks56Controls, 0, {}, false},
            {front, kNone, false, false, false, Ask::kControl, {0x602, 0x604}, 0x4096, {}, false},
            {front, kNone, false, false, false, Ask::kMenu, {}, 0, kFontMenus, false},
            {front, kNone, false, false, false, Ask::kAction, {0x10F, 0x1814, 0x9C02}, 0, {}, false},
            {front, kNone, false, false, false, Ask::kAction, kDocOutActions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kAction, kEditableElseTrueActions, 0, {}, false},
            {front, kNone, false, false, false, Ask::kControl, {0xA54B, 0x183B}, 0, {}, false},
            {front, kNone, false, false, false, Ask::kAction, {0x105}, 0, {}, copy},
            {front, kNone, false, false, false, Ask::kAction, kAlwaysActions, 0, {}, true},
            {front, kAll, true, false, false, Ask::kAction, kLocalActions, 0, {}, true},
        });
    }
}

// Each privilege is tried missing and held, and each slot is also asked for IDs that belong to
// another slot. Holding 54 must release the 54 rows and leave the 55 rows suppressed, so the rules
// cannot be mixed up unnoticed.
TEST_F(SuppUISuppressedUITest, AnEditableSystemDocumentAnswersByThePrivilegesInItsScope)
{
    Run({
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kLacks54Actions, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kLacks55Actions, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kLacks56Actions, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kActionAlt, kLacks55AltActions, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kOutsideActions, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kActionAlt, kLacks55Actions, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kControl, kLacks56Controls, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kControl, kLacks55Controls, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kControl, kLacks54Controls, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kDragDrop, kLacks55DragDrop, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kDragDrop, {0x2102, 0x2118, 0x2B1B}, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kMenu, {}, 0, kFontMenus, true},
        {Front::kEditable, kNone, false, false, false, Ask::kMenu, {}, 0, kOtherMenus, false},
        {Front::kEditable, {54}, false, false, false, Ask::kAction, kLacks54Actions, 0, {}, false},
        {Front::kEditable, {54}, false, false, false, Ask::kMenu, {}, 0, kFontMenus, false},
        {Front::kEditable, {54}, false, false, false, Ask::kAction, kLacks55Actions, 0, {}, true},
        {Front::kEditable, {55}, false, false, false, Ask::kControl, kLacks55Controls, 0, {}, false},
        {Front::kEditable, {55}, false, false, false, Ask::kControl, kLacks56Controls, 0, {}, true},
        {Front::kEditable, {56}, false, false, false, Ask::kAction, kLacks56Actions, 0, {}, false},
        {Front::kEditable, kAll, false, false, false, Ask::kControl, kLacks54Controls, 0, {}, false},
        // Editable now, whatever the flags say.
        {Front::kEditable, kNone, false, false, false, Ask::kAction, {0x105, 0x9C02}, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kEditableElseTrueActions, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kControl, {0xA54B}, 0, {}, true},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kDocFlagActions, 0, {}, false},
        {Front::kEditable, kNone, false, false, true, Ask::kAction, kDocFlagActions, 0, {}, true},
        {Front::kEditable, kNone, false, true, false, Ask::kAction, kFramesOutActions, 0, {}, true},
        {Front::kEditable, kNone, false, false, true, Ask::kAction, kFramesOutActions, 0, {}, false},
        // Without CE id and scope id no privilege rule suppresses.
        {Front::kEditableNoScope, kNone, false, false, false, Ask::kAction, kLacks54Actions, 0, {}, false},
        {Front::kEditableNoScope, kNone, false, false, false, Ask::kControl, kLacks55Controls, 0, {}, false},
        {Front::kEditableNoScope, kNone, false, false, false, Ask::kMenu, {}, 0, kFontMenus, false},
        {Front::kEditableNoScope, kNone, false, false, false, Ask::kAction, {0x10F}, 0, {}, false},
        {Front::kEditableNoScope, kNone, false, false, false, Ask::kAction, {0x105, 0x9C02}, 0, {}, true},
    });
    // The table ended on kEditableNoScope, so this builds a new document whose scope IDs are 3 and
    // 4 again.
    Show(Front::kEditable);
    privileges_->held = kNone;
    // The answer itself is covered by the table; the call is made for the arguments it leaves in
    // last. 0x4002 belongs to the 56 rows, hence (56, 3, 4).
    hs::suppressed::CheckAction(hs::ActionID(0x4002));
    EXPECT_EQ(privileges_->last, std::make_tuple(56, 3, 4)) << "the document's CE id and scope id";
    // A general privilege is asked for with scope 0, 0 even though a document with a scope of its
    // own is in front.
    hs::suppressed::CheckAction(hs::ActionID(0x186229));
    EXPECT_EQ(privileges_->last, std::make_tuple(1084, 0, 0)) << "the general scope";
}

// The widgets 0x602 and 0x604 occur under both kinds of parent, so the ID alone cannot pick the
// privilege. Under a paragraph parent they need 56, under a character parent 55.
TEST_F(SuppUISuppressedUITest, TheParagraphAndCharacterFieldsAnswerByTheirParent)
{
    std::vector<SuppRow> rows;
    for (Ask ask : {Ask::kControl, Ask::kControlAlt}) {
        // The two slots know different paragraph parents: 0x4096 for the plain question and 0x4014
        // for the Alt one.
        const std::uint32_t paragraph = ask == Ask::kControl ? 0x4096 : 0x4014;
        const std::uint32_t otherParagraph = ask == Ask::kControl ? 0x4014 : 0x4096;
        rows.push_back({Front::kEditable, {55}, false, false, false, ask, {0x602, 0x604}, paragraph, {}, true});
        rows.push_back({Front::kEditable, {56}, false, false, false, ask, {0x602, 0x604}, paragraph, {}, false});
        // With 56 held and 55 missing, the other slot's parent must not be taken for a character
        // parent, which would suppress here.
        rows.push_back({Front::kEditable, {56}, false, false, false, ask, {0x602, 0x604}, otherParagraph, {}, false});
        // These three character parents count in both slots. The pair of rows shows that 55
        // decides and 56 does not help.
        for (std::uint32_t character : {0x2141u, 0x5BD2u, 0x5BDAu}) {
            rows.push_back({Front::kEditable, {56}, false, false, false, ask, {0x602, 0x604}, character, {}, true});
            rows.push_back({Front::kEditable, {55}, false, false, false, ask, {0x602, 0x604}, character, {}, false});
        }
        // No parent, an unknown parent and neighbouring widget IDs all leave the fields
        // unsuppressed, even with no privilege held.
        rows.push_back({Front::kEditable, kNone, false, false, false, ask, {0x602, 0x604}, 0, {}, false});
        rows.push_back({Front::kEditable, kNone, false, false, false, ask, {0x602, 0x604}, 0x1234, {}, false});
        rows.push_back({Front::kEditable, kNone, false, false, false, ask, {0x603, 0x605}, 0x4096, {}, false});
    }
    // Asked without a parent, the controls of the plain slot are not suppressed in the Alt slot.
    rows.push_back({Front::kEditable, kNone, false, false, false, Ask::kControlAlt, kLacks56Controls, 0, {}, false});
    Run(rows);
}

// Compares a document checked out in full with one whose second EI lacks content. The
// drag-and-drop rows also show a widget being suppressed for its parent's sake: 0x2B1B is free on
// its own but not under 0x1835. Unlike the kDocOutActions, 0x1814 ignores privilege 1124's rows
// and answers for document type 2 as well.
TEST_F(SuppUISuppressedUITest, CheckInAndPageActionsFollowTheDocumentsCheckOuts)
{
    Run({
        // Every EI and page checked out for layout and content.
        {Front::kEditable, kNone, false, false, false, Ask::kAction, kDocOutActions, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kControl, {0x183B, 0x183C}, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kDragDrop, {0x1835}, 0, {}, false},
        {Front::kEditable, kNone, false, false, false, Ask::kAction, {0x1814}, 0, {}, false},
        {Front::kEditable, {1124}, false, false, false, Ask::kAction, kDocOutActions, 0, {}, true},
        {Front::kEditable, {1124}, false, false, false, Ask::kDragDrop, {0x1835, 0x2B1B}, 0x1835, {}, true},
        // A second EI checked out for layout only, on the last page.
        {Front::kEditablePartly, kNone, false, false, false, Ask::kAction, kDocOutActions, 0, {}, true},
        {Front::kEditablePartly, kNone, false, false, false, Ask::kControl, {0x183B, 0x183C}, 0, {}, true},
        {Front::kEditablePartly, kNone, false, false, false, Ask::kDragDrop, {0x1835}, 0, {}, true},
        {Front::kEditablePartly, kNone, false, false, false, Ask::kDragDrop, {0x2B1B}, 0x1835, {}, true},
        {Front::kEditablePartly, kNone, false, false, false, Ask::kAction, {0x1814}, 0, {}, true},
        // Only page documents answer DocOut.
        {Front::kLayoutDocPartly, kAll, false, false, false, Ask::kAction, kDocOutActions, 0, {}, false},
        {Front::kLayoutDocPartly, kNone, false, false, false, Ask::kAction, {0x1814}, 0, {}, true},
    });
}

TEST_F(SuppUISuppressedUITest, TheTextFrameActionNeedsTheFramesEiAndPrivilege1121)
{
    // Gives the selection a text suite whose frame the test can set, installed before the suite is
    // fetched from the active selection below.
    ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, IVyKelTextSuite::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new FakeVyKelTextSuite(boss); }));
    Show(Front::kEditable);
    const hs::InterfacePtr<IVyKelTextSuite> suite(hs::selection::ActiveSelection(), IVyKelTextSuite::kDefaultIID);
    ASSERT_TRUE(suite);
    // The same object the plug-in will find, so changing selectionFrames through this pointer
    // changes the next answer.
    auto* text = static_cast<FakeVyKelTextSuite*>(suite.get());
    const hs::UIDRef frame(builder_->GetDataBase(), builder_->AddFrame(builder_->GetSpreads().front(), {0, 0, 10, 10}));
    // A callable instead of a stored result, because the question is repeated after each change of
    // state.
    const auto ask = [] { return hs::suppressed::CheckAction(hs::ActionID(0x10F)); };

    // With 1121 held, only the missing frame and then the missing EI can keep the answer false.
    // Adding them one at a time shows that both are needed.
    privileges_->held = kAll;
    EXPECT_FALSE(ask()) << "no frame";
    text->selectionFrames = frame;
    EXPECT_FALSE(ask()) << "a frame without EI";
    // 310 is the EI that Show checked out for the document, so the frame now belongs to a
    // checked-out EI and the answer turns true.
    KelPageItem(frame).SetEiId(310);
    EXPECT_TRUE(ask());
    EXPECT_EQ(privileges_->last, std::make_tuple(1121, 3, 4));
    // The frame and its EI stay as they are; taking away the privilege alone turns the answer back
    // to false.
    privileges_->held = kNone;
    EXPECT_FALSE(ask());
}

} // namespace
