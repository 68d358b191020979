// The annotation tools as the toolbox sees them, and the select tool's Backspace through the
// host's key injection.

#include "AnnotToolFixture.h"

#include "host/events/HostEvents.h"
#include "host/events/KeyEvent.h"

namespace annottest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnnotToolsTest : public AnnotToolFixture
{
protected:
    static bool Backspace() { return hs::HostEvents::InjectKey(hs::KeyEventKind::kKeyDown, hs::kBackspaceKey); }
    std::vector<VyAnnotShape*> Deleted()
    {
        std::vector<VyAnnotShape*> shapes;
        Annotations()->GetDeletedShapes(shapes);
        return shapes;
    }
};

TEST_F(AnnotToolsTest, EachToolNamesItselfPlacesItsWidgetAndAnswersNone)
{
    for (const hs::ClassID tool : {kAnnotSelectToolBoss, kAnnotSketchToolBoss, kAnnotTextToolBoss})
        Use(tool);
    EXPECT_THAT(Texts("toolbox"),
                ::testing::IsSupersetOf({"tool 0x186236 \"0x186200kAnnotSelectToolStringKey\" widget 0x186223 types 1 code 'none'",
                            "tool 0x186234 \"0x186200kAnnotSketchToolStringKey\" widget 0x186222 types 64 code 'none'",
                            "tool 0x186232 \"0x186200kAnnotTextToolStringKey\" widget 0x186221 types 64 code 'none'"}));
}

TEST_F(AnnotToolsTest, SelectingAToolRequestsTheLocalLoginAndLeavingTheSelectToolDeselectsEverything)
{
    VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    for (const hs::ClassID tool : {kAnnotSelectToolBoss, kAnnotSketchToolBoss, kAnnotTextToolBoss})
    {
        login.ProcessLoginRequest();  // consumes the request: not in local mode, nothing shown
        Use(tool);
        EXPECT_TRUE(login.IsLoginRequested()) << std::hex << tool.Get();
    }
    login.ProcessLoginRequest();

    Use(kAnnotSelectToolBoss);
    VyAnnotShape* first = AddNote(0, 100, 100, 7);
    VyAnnotShape* second = AddNote(2, 100, 100, 7);
    Layer(Spreads()[0])->SelectShape(first);
    Layer(Spreads()[2])->SelectShape(second);
    panel_->SetShapes({first, second}, false);
    Use(kAnnotTextToolBoss);
    std::vector<VyAnnotShape*> selected;
    Annotations()->GetSelectedShapes(selected);
    EXPECT_THAT(selected, IsEmpty());
    EXPECT_THAT(panel_->GetShapes(), IsEmpty());
}

TEST_F(AnnotToolsTest, BackspaceWhileTheSelectToolIsActive)
{
    VyAnnotShape* other = AddNote(0, 100, 100, 8);
    VyAnnotShape* own = AddNote(0, 200, 100, 7);
    privileges_->answer = false;
    Use(kAnnotSelectToolBoss);
    Use(kAnnotSelectToolBoss);  // selected again: its handler is added once

    // Another author's shape: nothing deleted, and the key stays away from the host.
    Layer(Spreads()[0])->SelectShape(other);
    EXPECT_TRUE(Backspace());
    EXPECT_THAT(ShapesOf(0), ElementsAre(other, own));
    EXPECT_THAT(Deleted(), IsEmpty());

    // The own shape goes to the deleted list and the panel empties.
    Layer(Spreads()[0])->DeselectAll();
    Layer(Spreads()[0])->SelectShape(own);
    panel_->SetShapes({own}, false);
    EXPECT_TRUE(Backspace());
    EXPECT_THAT(ShapesOf(0), ElementsAre(other));
    EXPECT_THAT(Deleted(), ElementsAre(own));
    EXPECT_THAT(panel_->GetShapes(), IsEmpty());

    // Nothing selected: still consumed. Another key is the host's.
    EXPECT_TRUE(Backspace());
    EXPECT_FALSE(hs::HostEvents::InjectKey(hs::KeyEventKind::kKeyDown, 'a'));
    EXPECT_FALSE(hs::HostEvents::InjectKey(hs::KeyEventKind::kKeyUp, hs::kBackspaceKey));

    // With another tool the host has Backspace.
    Use(kAnnotSketchToolBoss);
    Layer(Spreads()[0])->SelectShape(other);
    privileges_->answer = true;
    EXPECT_FALSE(Backspace());
    EXPECT_THAT(ShapesOf(0), ElementsAre(other));
}

} // namespace
} // namespace annottest
