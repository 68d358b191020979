// The content palette over the fixture EI: one live palette and its registrations, layout,
// enabling, the preview button, the model's notifications and the orders' hooks.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "FakeLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "host/framework/CPMUnknown.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "testing/model/FakeZelTagUtils.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/VyContentView.h"
#include "ui/panels/ZelContentMainComp.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/shell/orders/OrderHooks.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace
{

/** Grants the privileges in `granted` (no configuration unit, no scope). */
class ContentPalettePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit ContentPalettePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    // A granted id counts only when both the unit and the scope are 0: with 1084 in `granted`,
    // asking for (1084, 0, 0) gives true and (1084, 5, 0) gives false. An empty set refuses
    // everything, which is the state SetUp leaves behind.
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        return granted.count(privilegeId) != 0 && configUnitId == 0 && scopeId == 0;
    }
    // Tests assign a whole new set instead of inserting, so a grant from one case does not carry
    // over to the next.
    std::set<int> granted;
};

class ZelContentPaletteTest : public ContentViewFixture
{
protected:
    void SetUp() override
    {
        ContentViewFixture::SetUp();
        // The fakes go into the workspace before the palette is built, because its construction
        // already calls AddListener on the tag utilities. A failed ASSERT here ends SetUp;
        // googletest then skips the test body but still runs TearDown, so TearDown has to cope
        // with a palette that was never made.
        privileges_ = InstallWorkspaceFake<ContentPalettePrivileges>();
        ASSERT_NE(privileges_, nullptr);
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        ZelLoginData::GetInstance().Attach();
        palette_ = std::make_unique<ZelContentPalette>();
        // The bounds expected in the layout test are worked out from this size, so the two have to
        // change together.
        palette_->setSize(300, 600);
    }

    void TearDown() override
    {
        // The hooks are static and would outlive this test, so they are emptied here. This also
        // runs after tests that registered none and after the one that already unregistered them
        // itself.
        ZelContentPalette::UnregisterOrderHooks();
        // The palette must go while the content manager and the tag utilities still exist, since
        // its destruction takes its listeners off both. The base TearDown therefore comes last.
        palette_.reset();
        ZelLoginData::GetInstance().Detach();
        // The privileges' facade holds the workspace until told: let the host release it.
        ZelPrivileges::GetInstance().Detach();
        ContentViewFixture::TearDown();
    }

    /** An EI (or other kind) of the id whose record holds the export group at position 29. */
    static ZelItemRef MakeGroupItem(int kind, int id, int exportGroup)
    {
        // Position 29 is the export group: 0 stands for an item without one, which keeps the
        // preview button hidden. `row` owns the array and lives until the return, so it is still
        // there while the item is built from it.
        const auto row = SimServerRow::ServerObject(kind, id).Int(12, 1).Int(29, exportGroup).Int(34, 1).ToArray();
        return ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    }

    int Calls(const std::string& name) const
    {
        // Compares names only; a test that cares about the arguments has to look at tags_->Calls()
        // itself.
        const std::vector<std::string> names = tags_->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // These three point at fakes made by InstallWorkspaceFake; the fixture does not delete them,
    // and they are null until SetUp has run.
    ContentPalettePrivileges* privileges_ = nullptr;
    FakeZelTagUtils* tags_ = nullptr;
    FakeLoginData* login_ = nullptr;
    ScriptedModalService modal_;
    std::unique_ptr<ZelContentPalette> palette_;
};

TEST_F(ZelContentPaletteTest, OneLivePaletteRegistersWithTheModelAndTheListsAndRemovesItAllOnDestruction)
{
    EXPECT_EQ(ZelContentPalette::GetInstance(), palette_.get());
    // The palette was built in SetUp, so this count of one comes from construction alone.
    EXPECT_EQ(Calls("AddListener"), 1);
    ASSERT_EQ(manager_->Listeners().size(), 1u);
    // The palette is a listener of both the content manager and the tag utilities. The cast picks
    // the manager's listener base, whose address may differ from that of the palette itself.
    EXPECT_EQ(manager_->Listeners()[0], static_cast<IZelContentManager::Listener*>(palette_.get()));

    // The item list reaches the palette: the selection there is the palette's.
    ZelItemRef item = MakeGroupItem(kEiKind, kFixtureEiId, 7);
    VyItemsList* list = palette_->GetContentComp().GetItemsView().GetOrCreateTab(kEiKind, 0, "EI", 0);
    ASSERT_NE(list, nullptr);
    list->AddItem(item.Get());
    // The selection is made in the list instead of by calling ItemSelected, so the check covers
    // the way from the items view to the palette. Export group 7 is what makes the preview button
    // appear below.
    palette_->GetContentComp().GetItemsView().SelectItem(kEiKind, 0, 0, kFixtureEiId, false);
    EXPECT_EQ(palette_->GetSelectedItem(), item.Get());
    EXPECT_TRUE(palette_->GetPreviewEiButton().isVisible());

    palette_.reset();
    EXPECT_EQ(ZelContentPalette::GetInstance(), nullptr);
    EXPECT_EQ(Calls("RemoveListener"), 1);
    EXPECT_TRUE(manager_->Listeners().empty());
    ASSERT_FALSE(tags_->Calls().empty());
    EXPECT_EQ(tags_->Calls().back().name, "RemoveListener");
    // Relies on AddListener being the first call recorded and RemoveListener the last: equal
    // arguments then mean that what was added is what was removed.
    EXPECT_EQ(tags_->Calls().back().arguments, tags_->Calls().front().arguments) << "the same listener";

    // Static operations do nothing without a palette.
    ZelContentPalette::RefreshIfOpen();
    ZelContentPalette::RerunQuery();
    ZelContentPalette::ShowEi(kFixtureEiId);
    ZelContentPalette::HighlightNode(true, kEiKind, kFixtureEiId, 19, false, false);

    palette_ = std::make_unique<ZelContentPalette>();
    EXPECT_EQ(ZelContentPalette::GetInstance(), palette_.get()) << "a new palette is the live one";
}

TEST_F(ZelContentPaletteTest, StartsDisabledWithoutFocusAndLaysOutButtonsPanelAndBar)
{
    EXPECT_TRUE(palette_->isOpaque());
    EXPECT_FALSE(palette_->isEnabled());
    EXPECT_FALSE(palette_->getWantsKeyboardFocus());
    EXPECT_FALSE(palette_->getMouseClickGrabsKeyboardFocus());
    // Both focus flags belong to a single component in JUCE, so switching them off on the palette
    // does not cover its buttons; each one needs its own.
    for (juce::TextButton* button :
         {&palette_->GetCopyEiButton(), &palette_->GetPasteEiButton(), &palette_->GetPreviewEiButton()}) {
        EXPECT_FALSE(button->getWantsKeyboardFocus());
        EXPECT_FALSE(button->getMouseClickGrabsKeyboardFocus());
    }
    EXPECT_EQ(palette_->GetCopyEiButton().getComponentID(), "copyeiButton");
    EXPECT_EQ(palette_->GetCopyEiButton().getButtonText(), "Copy EI");
    EXPECT_EQ(palette_->GetPasteEiButton().getComponentID(), "pasteeiButton");
    EXPECT_EQ(palette_->GetPasteEiButton().getButtonText(), "Paste EI");
    EXPECT_EQ(palette_->GetPreviewEiButton().getComponentID(), "previeweiButton");
    EXPECT_EQ(palette_->GetPreviewEiButton().getButtonText(), "Preview EI");
    EXPECT_TRUE(palette_->GetCopyEiButton().isVisible());
    EXPECT_TRUE(palette_->GetPasteEiButton().isVisible());
    EXPECT_FALSE(palette_->GetPreviewEiButton().isVisible());
    EXPECT_EQ(palette_->GetContentComp().getComponentID(), "IDContentComp");
    EXPECT_EQ(palette_->GetContentComp().GetStatusKey(), L"IDContentComp");

    EXPECT_EQ(palette_->GetCopyEiButton().getBounds(), juce::Rectangle<int>(0, 2, 100, 20));
    EXPECT_EQ(palette_->GetPasteEiButton().getBounds(), juce::Rectangle<int>(105, 2, 100, 20));
    EXPECT_EQ(palette_->GetPreviewEiButton().getBounds(), juce::Rectangle<int>(195, 2, 100, 20));
    // The heights add up to the 600 set in SetUp: the button row takes 2 + 20 + 2 = 24, the panel
    // runs from 24 to 560, and the bar fills the last 40.
    EXPECT_EQ(palette_->GetContentComp().getBounds(), juce::Rectangle<int>(0, 24, 300, 536));
    EXPECT_EQ(palette_->GetInsertionPoints().getBounds(), juce::Rectangle<int>(0, 560, 300, 40));

    struct Proposal
    {
        int width, height, acceptedWidth, acceptedHeight;
    };
    // Each side is raised to its own minimum, 165 wide and 325 high, without touching the other:
    // 120 x 900 becomes 165 x 900 and 400 x 200 becomes 400 x 325. The second case sits exactly on
    // the minimum and stays as it is.
    for (const Proposal& proposal : {Proposal{100, 100, 165, 325}, Proposal{165, 325, 165, 325},
                                     Proposal{400, 200, 400, 325}, Proposal{120, 900, 165, 900},
                                     Proposal{500, 700, 500, 700}})
        EXPECT_EQ(palette_->ConstrainSize(proposal.width, proposal.height),
                  juce::Point<int>(proposal.acceptedWidth, proposal.acceptedHeight))
            << proposal.width << " x " << proposal.height;
}

TEST_F(ZelContentPaletteTest, PostInitialisationEnablesOnlyOutsideLocalModeWithPrivilege1084)
{
    struct Case
    {
        bool standalone;
        std::set<int> granted;
        bool enabled;
    };
    // The second case shows that local mode wins over a granted privilege, and the last that other
    // ids do not stand in for 1084.
    for (const Case& c : {Case{false, {1084}, true}, Case{true, {1084}, false}, Case{false, {}, false},
                          Case{false, {1085, 1087}, false}}) {
        login_->standalone = c.standalone;
        privileges_->granted = c.granted;
        // A fresh palette for each case, next to the fixture's own, so that the enabled state of
        // one case cannot reach the next. Login mode and privileges are already set here, yet the
        // palette stays disabled until PostInit.
        ZelContentPalette palette;
        EXPECT_FALSE(palette.isEnabled());
        palette.PostInit();
        EXPECT_EQ(palette.isEnabled(), c.enabled) << c.standalone << " " << c.granted.size();
    }
    // TearDown still runs with this fake installed, so the mode is put back first.
    login_->standalone = false;
}

TEST_F(ZelContentPaletteTest, PreviewButtonShownOnlyForAnEiWithAnExportGroup)
{
    struct Case
    {
        int kind, exportGroup;
        bool shown;
    };
    // Makes the button visible first, so that the case with group 0 has to hide it and does not
    // pass merely because it was hidden from the start.
    palette_->ItemSelected(MakeGroupItem(kEiKind, kFixtureEiId, 7).Get());
    EXPECT_TRUE(palette_->GetPreviewEiButton().isVisible());
    // Kinds 4 and 8 carry group 7, which would be enough for an EI, so these cases show that the
    // kind is checked as well as the group.
    for (const Case& c : {Case{kEiKind, 0, false}, Case{kEiKind, 3, true}, Case{4, 7, false}, Case{8, 7, false}}) {
        ZelItemRef item = MakeGroupItem(c.kind, 40 + c.kind, c.exportGroup);
        palette_->ItemSelected(item.Get());
        EXPECT_EQ(palette_->GetSelectedItem(), item.Get());
        EXPECT_EQ(palette_->GetPreviewEiButton().isVisible(), c.shown) << c.kind << " " << c.exportGroup;
    }
    palette_->ItemSelected(nullptr);
    EXPECT_EQ(palette_->GetSelectedItem(), nullptr);
    EXPECT_FALSE(palette_->GetPreviewEiButton().isVisible());
}

TEST_F(ZelContentPaletteTest, ModelNotificationsReachThePanelForTheShownContentOnly)
{
    ZelItemRef item = MakeGroupItem(kEiKind, kFixtureEiId, 0);
    palette_->ItemSelected(item.Get());
    ContentView& view = palette_->GetContentComp().GetContentView();
    ASSERT_EQ(view.GetItem(), item.Get()) << "forwarded to the panel";
    // Selecting the item loaded its content once; the counts below build on this one request.
    ASSERT_EQ(manager_->Requests().size(), 1u);

    IZelContentManager::Listener& contentListener = *palette_;
    // EI 6 is not the one shown, so the count stays at 1; the same call with the shown id takes it
    // to 2.
    contentListener.EiContentChanged(6);
    EXPECT_EQ(manager_->Requests().size(), 1u);
    contentListener.EiContentChanged(kFixtureEiId);
    EXPECT_EQ(manager_->Requests().size(), 2u) << "the shown EI reloaded";
    contentListener.ContentsReloaded(); // no content query selected: nothing runs
    EXPECT_EQ(manager_->Requests().size(), 2u);

    ZelXMLTreeViewItem* root = view.GetRootRow();
    ASSERT_NE(root, nullptr);
    // The selected row serves as a marker: if the change of another content rebuilt the rows, this
    // selection would be lost.
    root->setSelected(true, true);
    KelXMLContent other(kEiKind, 9, 0);
    contentListener.ContentChanged(&other);
    EXPECT_EQ(view.GetSelectedRow(), root);
    contentListener.ContentChanged(view.GetContent());
    // Only the address of `root` is compared. The rebuild replaced the rows, so it must not be
    // dereferenced from here on, and the root is fetched anew below.
    EXPECT_NE(view.GetRootRow(), root) << "rows rebuilt";

    // The tag utilities' node selection refreshes the row of that node of the shown content.
    IZelTagUtils::Listener& tagListener = *palette_;
    ZelXMLTreeViewItem* body = view.GetRootRow();
    ASSERT_NE(body, nullptr);
    // The element goes straight into the DOM without any notice to the view, so the rows now lag
    // behind the document. A refresh of this row would show up as one more sub-item.
    body->GetNode()->appendChild(view.GetContent()->GetDocument()->createElement(u"EXTRA"));
    const int before = body->getNumSubItems();
    // EI 9 is not the content shown, so neither this call nor TagRemoved may bring the rows up to
    // date, and the count taken just before must hold.
    tagListener.NodeSelected(kEiKind, 9, 1);
    tagListener.TagRemoved();
    EXPECT_EQ(body->getNumSubItems(), before);
}

TEST_F(ZelContentPaletteTest, TheOrdersHooksReachTheLivePaletteAndDoNothingOnceItIsGone)
{
    ZelContentPalette::RegisterOrderHooks();
    ZelContentPalette::RegisterOrderHooks(); // once only
    ZelItemRef item = MakeGroupItem(kEiKind, kFixtureEiId, 0);
    palette_->ItemSelected(item.Get());
    ASSERT_EQ(manager_->Requests().size(), 1u);
    // One refresh takes the count from 1 to 2. Had the second registration added the hook again,
    // the content would be loaded twice and the count would be 3.
    OrderHooks::RefreshIfOpen();
    EXPECT_EQ(manager_->Requests().size(), 2u) << "the shown content reloaded once";
    OrderHooks::RerunQuery();
    OrderHooks::ShowEi(kFixtureEiId); // no content query selected: nothing runs
    EXPECT_EQ(manager_->Requests().size(), 2u);

    // The hooks stay registered while the palette goes, so the calls below do reach them and must
    // find that no palette is live.
    palette_.reset();
    OrderHooks::RefreshIfOpen();
    OrderHooks::RerunQuery();
    OrderHooks::ShowEi(kFixtureEiId);
    EXPECT_EQ(manager_->Requests().size(), 2u);

    ZelContentPalette::UnregisterOrderHooks();
    EXPECT_TRUE(OrderHooks::RefreshIfOpen.Empty());
    EXPECT_TRUE(OrderHooks::RerunQuery.Empty());
    EXPECT_TRUE(OrderHooks::ShowEi.Empty());
}

TEST_F(ZelContentPaletteTest, TheViewMakesThePalette)
{
    // The fixture's palette goes first, so the one the view makes is the only one alive.
    palette_.reset();
    VyContentView view(nullptr);
    EXPECT_NE(dynamic_cast<ZelContentPalette*>(view.GetComponent()), nullptr);
}

} // namespace
