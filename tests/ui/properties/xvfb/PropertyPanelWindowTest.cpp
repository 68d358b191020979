// The property panel in real windows: one editor of each type, normal and in filter mode, and the
// tabbed component in the light and dark schemes, saved as screenshots; the text editor's commits
// on Return and on real focus changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "session/ConfigCacheTestSupport.h"
#include "soapH.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/properties/ZelColourPropertyComponent.h"
#include "ui/properties/ZelNumberPropertyComponent.h"
#include "ui/properties/ZelPropertyPanel.h"
#include "ui/properties/ZelTabbedComponent.h"
#include "ui/properties/ZelTextPropertyComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include "ui/MousePress.h"

namespace
{
using namespace config_cache_test;
using namespace server_call_test;

constexpr int kWindowListCommand = 155;
constexpr int kTopicsList = 30;

/** A profile with the URW sans fonts and the simulated server's address, the server's auxiliary
    list, and the program's look and feel as JUCE's default in the light scheme. */
class PropertyWindowTest : public ServerCallTest
{
protected:
    // The base fixture comes first, then the fonts, then the server whose settings name those font
    // files. The look and feel is created last, when the resources folder is already in place.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ServerCallTest::SetUp();
        const fs::path fonts = home_.Path() / "Resources" / "Fonts";
        fs::create_directories(fonts);
        // copy_file without options throws if the source is missing or the target exists, so the
        // profile must start without these two files.
        for (const char* name : {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf"})
            fs::copy_file(fs::path("/usr/share/fonts/opentype/urw-base35") / name, fonts / name);
        SetResourcesFolder(home_.Path() / "Resources");
        HostSettings settings;
        settings.moreHostLines =
            "[DefaultFonts]\nRegularFilename=NimbusSans-Regular.otf\nBoldFilename=NimbusSans-Bold.otf\n";
        StartServer(settings);
        // The answer has two rows of id and name, 3 for Cultura and 7 for Deportes. They are the
        // ids that the topics value "7,3" in OneOfEachType refers to.
        server_.SetAnswer(kWindowListCommand, ListAnswer({ValueRow({I(3), S(L"Cultura")}),
                                                          ValueRow({I(7), S(L"Deportes")})}));
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        UseScheme(ZelThemeLight);
    }

    // The default is cleared before the object it points to is deleted, and the resources folder
    // is reset before the base fixture is torn down.
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        SetResourcesFolder({});
        ServerCallTest::TearDown();
    }

    // The scheme has to be in place before ApplyColours runs. SetUp uses this for the light
    // scheme, and the tabbed test calls it again for each scheme on the same look and feel.
    void UseScheme(const juce::LookAndFeel_V4::ColourScheme& scheme)
    {
        lookAndFeel_->setColourScheme(scheme);
        lookAndFeel_->ApplyColours();
    }

    // The order matters, because tests pick entries by index: 1 is the integer Pages, 2 the
    // decimal Width, 4 the boolean Urgente and 7 the colour. The last entry is the one that is not
    // inline, so leaving it out does not shift the others.
    static std::vector<ZelProperty> OneOfEachType()
    {
        ZelProperty::Choices stages;
        ZelProperty::AddPropertyChoice(stages, 1, L"Borrador");
        ZelProperty::AddPropertyChoice(stages, 2, L"Listo");
        const xsd__string_ topics(L"7,3");
        return {
            ZelProperty(1, L"Título", "Ei.Title", true, std::wstring(L"Portada del domingo"), true, false),
            ZelProperty(2, L"Páginas", "Ei.Pages", true, 24, true, false),
            ZelProperty(3, L"Ancho", "Ei.Width", true, 12.5, true, false),
            ZelProperty(4, L"Fecha", "Ei.Date", true, std::string("2024-05-07"), true, false),
            ZelProperty(5, L"Urgente", "Ei.Urgent", true, true, true, false),
            ZelProperty(6, L"Carpeta", "Ei.Folder", true, std::wstring(L"/srv/fotos"), true, false),
            ZelProperty(stages, 7, L"Estado", "Ei.Stage", true, 2, true, false),
            ZelProperty(8, L"Color", "Ei.Colour", true, 0xFF8000, true, false),
            ZelProperty(9, L"Nodo", "node", false, std::string("Espa\xc3\xb1" "a"), true, false),
            ZelProperty(1, 10, L"Temas", "Ei.AuxData", kTopicsList, false, true, &topics, true, false),
            ZelProperty(1, L"Observaciones", "Ei.Observations", true, std::wstring(L"Primera línea\nSegunda"),
                        false, false),
        };
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

/** Counts the panel's change notifications. */
class WindowChangeCounter : public ZelPropertyPanel::Listener
{
public:
    void PropertyChanged(ZelProperty&) override { ++count; }
    int count = 0;
};

/** A panel in a window on the desktop, focused. */
struct PanelWindow
{
    // The wait gives up quietly after its limit, since a constructor cannot use the fatal
    // assertions. Tests that depend on the focus wait for it themselves.
    PanelWindow(int width, int height)
    {
        panel.setSize(width, height);
        panel.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        panel.setVisible(true);
        panel.toFront(true);
        PumpUntil([this] { return panel.isShowing(); }, 2000);
    }
    // The window is taken off the desktop before the panel member is destroyed.
    ~PanelWindow() { panel.removeFromDesktop(); }

    ZelPropertyPanel panel;
};

TEST_F(PropertyWindowTest, EveryEditorNormalAndInFilterMode)
{
    PanelWindow window(420, 380);
    window.panel.SetProperties(OneOfEachType());
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window.panel, ".normal"), 420, 380);

    std::vector<std::unique_ptr<ZelPropertyComponent>> filters;
    // A filter editor is made for each inline property, which leaves out Observaciones. The vector
    // owns the editors until AddSection takes them over.
    for (const ZelProperty& property : OneOfEachType())
    {
        if (property.IsInline())
            filters.push_back(property.CreateEditor(true));
    }
    // Without this the normal editors would still be in the panel, and the indexes used below
    // could point to them instead of the filter editors.
    window.panel.Clear();
    window.panel.AddSection(std::move(filters));
    std::vector<ZelPropertyComponent*> editors;
    window.panel.GetEditors(editors);
    for (ZelPropertyComponent* editor : editors)
    {
        // The integer and decimal rows get operator 10, which goes with two values and shows a
        // second field. The other rows get 6.
        const int type = editor->GetProperty().GetType();
        editor->SetFilterOperator(type == ZelProperty::IntegerType || type == ZelProperty::DecimalType ? 10 : 6);
    }
    editors[1]->SetValueText(L"24", L"48");
    editors[2]->SetValueText(L"12.5", L"20");
    auto* numbers = dynamic_cast<ZelNumberPropertyComponent*>(editors[1]);
    ASSERT_NE(numbers, nullptr);
    // The second field is waited for rather than read at once, and its bounds are compared only
    // after it is visible.
    EXPECT_TRUE(PumpUntil([&] { return numbers->GetBody().GetSecondEditor()->isVisible(); }, 2000));
    // The operator combo is as wide as its longest operator (105), the two values share the rest.
    EXPECT_EQ(numbers->GetBody().GetSecondEditor()->getBounds(), juce::Rectangle<int>(191, 0, 82, 19));
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window.panel, ".filter"), 420, 380);
}

TEST_F(PropertyWindowTest, TabbedComponentInLightAndDarkSchemes)
{
    // The suffix goes into the snapshot call, so the two schemes are told apart there, and it also
    // names the scheme in a failed check.
    for (const auto& [suffix, scheme] :
         {std::pair{".Light", &ZelThemeLight}, std::pair{".Dark", &ZelThemeDark}})
    {
        UseScheme(*scheme);
        ZelTabbedComponent tabs;
        tabs.setSize(360, 240);
        // The tabs take ownership of this panel and the two below, because addTab is called with
        // true as its last argument. They must not be deleted here.
        auto* panel = new ZelPropertyPanel();
        panel->SetProperties({OneOfEachType()[0], OneOfEachType()[4], OneOfEachType()[7]});
        tabs.addTab("General", juce::Colours::red, panel, true);
        tabs.addTab("Texto", juce::Colours::red, new ZelPropertyPanel(), true);
        tabs.addTab("Imagen", juce::Colours::red, new ZelPropertyPanel(), true);
        // The tabs were added in red, which is not the expected colour. The loop below can pass
        // only if this notification makes the component replace it with the theme's widget
        // background.
        tabs.sendLookAndFeelChange();
        const juce::Colour background = lookAndFeel_->findColour(ZelLookAndFeel::WidgetBackgroundColourId);
        for (int index = 0; index < tabs.getNumTabs(); ++index)
            EXPECT_EQ(tabs.getTabBackgroundColour(index), background) << suffix;
        CheckScreenshotFile(SaveComponentSnapshot(tabs, suffix), 360, 240);
    }
}

// The counter is followed through the whole test: 1 after Return in the title, 2 when the title
// loses the focus, still 2 after Return in the notes, and 3 when the notes lose the focus.
TEST_F(PropertyWindowTest, TextEditorCommitsOnReturnOnlyInlineAndOnRealFocusLoss)
{
    PanelWindow window(400, 200);
    WindowChangeCounter counter;
    window.panel.AddListener(&counter);
    window.panel.SetProperties({ZelProperty(1, L"Título", "Ei.Title", true, std::wstring(L"a"), true, false),
                                ZelProperty(1, L"Observaciones", "Ei.Observations", true, std::wstring(L"b"), false,
                                            false)});
    std::vector<ZelPropertyComponent*> editors;
    window.panel.GetEditors(editors);
    juce::TextEditor& title = dynamic_cast<ZelTextPropertyComponent&>(*editors[0]).GetBody().GetEditor();
    juce::TextEditor& notes = dynamic_cast<ZelTextPropertyComponent&>(*editors[1]).GetBody().GetEditor();

    title.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([&] { return title.hasKeyboardFocus(false); }, 2000));
    // The text is set without a notification, so the commit counted next comes from the Return key
    // and not from the change of text.
    title.setText("Portada", juce::dontSendNotification);
    title.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(PumpUntil([&] { return counter.count == 1; }, 2000)) << "Return commits an inline row";
    EXPECT_EQ(editors[0]->GetProperty().GetTextValue(), L"Portada");

    // Moving the focus to the notes takes it from the title. The count rises to 2 although the
    // title's text is still the "Portada" that Return committed, so a focus loss notifies even
    // when the text has not changed since.
    notes.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([&] { return notes.hasKeyboardFocus(false); }, 2000));
    EXPECT_TRUE(PumpUntil([&] { return counter.count == 2; }, 2000)) << "the title lost the focus";

    // With the caret at the end, Return and the inserted letter turn "b" into "b\nc". Anywhere
    // else the result would be different.
    notes.moveCaretToEnd();
    notes.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    notes.insertTextAtCaret("c");
    // This checks that something does not happen, so there is no condition to wait for. The fixed
    // time lets a wrong commit arrive before the count is read.
    PumpMessages(100);
    EXPECT_EQ(counter.count, 2) << "Return starts a new line in a row that is not inline";
    EXPECT_EQ(notes.getText(), "b\nc");

    title.grabKeyboardFocus();
    EXPECT_TRUE(PumpUntil([&] { return counter.count == 3; }, 2000)) << "focus loss commits every row";
    EXPECT_EQ(editors[1]->GetProperty().GetTextValue(), L"b\nc");
}
TEST_F(PropertyWindowTest, ColourSwatchOpensTheSelectorAndTheChoiceIsAUserChange)
{
    PanelWindow window(400, 100);
    WindowChangeCounter counter;
    window.panel.AddListener(&counter);
    window.panel.SetProperties({ZelProperty(8, L"Color", "Ei.Colour", true, 0x102030, true, false)});
    std::vector<ZelPropertyComponent*> editors;
    window.panel.GetEditors(editors);
    auto& swatch = dynamic_cast<ZelColourPropertyComponent&>(*editors[0]).GetBody().GetSwatch();

    // The press is handed straight to the swatch. The box is then waited for, and it must be
    // showing before its children are searched.
    swatch.mouseDown(PressOn(swatch));
    ASSERT_TRUE(PumpUntil([&] { return swatch.GetCallOutBox() != nullptr && swatch.GetCallOutBox()->isShowing(); },
                          3000));
    ZelColourSelector* selector = nullptr;
    // The selector is a direct child of the box, and the loop keeps the first child of that type.
    // It stays null if there is none, which the assertion below catches.
    for (juce::Component* child : swatch.GetCallOutBox()->getChildren())
        selector = selector != nullptr ? selector : dynamic_cast<ZelColourSelector*>(child);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getWidth(), 300);
    EXPECT_EQ(selector->getHeight(), 400);
    // The mask drops the alpha byte, because the property holds only red, green and blue:
    // 0xFF102030 becomes 0x102030.
    EXPECT_EQ(selector->GetSelector().getCurrentColour().getARGB() & 0xFFFFFFu, 0x102030u);

    // The new colour is set silently, so the only way it can reach the property is the OK button.
    // 0xFF00C080 is stored as 0x00C080, and the single notification counted below belongs to that
    // click.
    selector->SetColour(juce::Colour(0xFF00C080u), juce::dontSendNotification);
    selector->buttonClicked(&selector->GetOkButton());
    EXPECT_TRUE(PumpUntil([&] { return swatch.GetCallOutBox() == nullptr; }, 3000)) << "closed by the choice";
    EXPECT_EQ(editors[0]->GetProperty().GetIntValue(), 0x00C080);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(editors[0]->IsModified());
}
} // namespace
