/*
 * Checks the colours, typefaces and drawing of ZelLookAndFeel against a temporary profile. The
 * fixture writes a client configuration and a small font folder before a test builds its look and
 * feel. Built with true it keeps a fixed scheme; built with false it takes the light or dark one
 * from the dark-mode query, with the configured colours laid over the defaults. A scheme set by
 * hand or a changed font file takes effect with ApplyColours. Sorted header arrows are judged from
 * the pixels of a rendered header.
 */
#include "ui/toolkit/ZelLookAndFeel.h"

#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"
#include "ui/toolkit/VyDarkMode.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;
using Lnf = ZelLookAndFeel;

// copy_file throws if this folder or one of the fonts is absent, so the tests need the URW fonts
// installed.
const fs::path kUrwFonts = "/usr/share/fonts/opentype/urw-base35";

// A profile folder with a client configuration and a resources folder whose "Fonts" folder holds
// some of the URW fonts; the dark-mode query is put back afterwards. The configuration is a process
// singleton: each test case runs in its own process under CTest.
class ZelLookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        SetResourcesFolder(home_.Path() / "Resources");
        fs::create_directories(FontsFolder());
        for (const char* name : {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf"})
            fs::copy_file(kUrwFonts / name, FontsFolder() / name);
        TestTemporaryHome::WriteFile(FontsFolder() / "readme.txt", "not a font");
        fs::copy_file(kUrwFonts / "NimbusSans-BoldItalic.otf", home_.Path() / "elsewhere.otf");
        // The colours cover several number forms: 0xff0000ff is hexadecimal, 255 decimal, 0377
        // octal and abc no number. The section names must stay spelt ColourSheme, as the look and
        // feel finds the values under that name.
        TestTemporaryHome::WriteFile(
            home_.Path() / "ZelClient.cfg",
            "[DefaultFonts]\nRegularFilename=NimbusSans-Regular.otf\nBoldFilename=NimbusSans-Bold.otf\n"
            "ItalicFilename=missing.otf\nBoldItalicFilename=" + (home_.Path() / "elsewhere.otf").string() + "\n"
            "[DarkColourSheme]\nWindowBackground=0xff0000ff\nTitleBarText=255\n"
            "[LightColourSheme]\nOutline=0377\nDefaultText=abc\nTitleBarBackground=0xff102030\n");
    }

    void TearDown() override
    {
        // A test's query may refer to a local variable, so it must not stay set after the test.
        SetDarkModeQuery({});
        SetResourcesFolder({});
    }

    fs::path FontsFolder() const { return home_.Path() / "Resources" / "Fonts"; }

    TestTemporaryHome home_;
};

// The themes' own colours are checked with their table; here the look and feel must copy them.
TEST_F(ZelLookAndFeelTest, ColourIdsFollowEachTheme)
{
    const std::pair<const char*, const Scheme*> rows[] = {{"Dark", &ZelThemeDark},
                                                          {"MediumDark", &ZelThemeMediumDark},
                                                          {"MediumLight", &ZelThemeMediumLight},
                                                          {"Light", &ZelThemeLight}};
    ZelLookAndFeel lnf(true);
    for (const auto& [name, theme] : rows)
    {
        SCOPED_TRACE(name);
        lnf.setColourScheme(*theme);
        // Copies the scheme just set to the look and feel's own ids, so it must follow
        // setColourScheme.
        lnf.ApplyColours();
        const auto colour = [&lnf](int id) { return lnf.findColour(id).getARGB(); };
        // theme = theme makes an ordinary variable, as a name from a structured binding cannot be
        // captured directly in C++17.
        const auto scheme = [theme = theme](Scheme::UIColour c) { return theme->getUIColour(c).getARGB(); };
        // The two enumerations run in parallel from WindowBackground to MenuText, so subtracting
        // the first id gives the scheme's colour: the first id maps to 0, the next to 1. An entry
        // added to or moved in one must be matched in the other.
        for (int id = Lnf::WindowBackgroundColourId; id <= Lnf::MenuTextColourId; ++id)
            EXPECT_EQ(colour(id), scheme(static_cast<Scheme::UIColour>(id - Lnf::WindowBackgroundColourId))) << id;
        EXPECT_EQ(colour(Lnf::SelectedRowColourId), scheme(Scheme::highlightedFill));
        // 0 is fully transparent: odd and even rows keep the background that lies behind them.
        EXPECT_EQ(colour(Lnf::OddRowColourId), 0u);
        EXPECT_EQ(colour(Lnf::EvenRowColourId), 0u);

        EXPECT_EQ(colour(juce::TreeView::backgroundColourId), scheme(Scheme::widgetBackground));
        EXPECT_EQ(colour(juce::BooleanPropertyComponent::backgroundColourId), scheme(Scheme::widgetBackground));
        EXPECT_EQ(colour(juce::BooleanPropertyComponent::outlineColourId), scheme(Scheme::outline));
        EXPECT_EQ(colour(juce::TextButton::buttonColourId), scheme(Scheme::defaultFill));
        EXPECT_EQ(colour(juce::TableHeaderComponent::backgroundColourId), scheme(Scheme::defaultFill));
        EXPECT_EQ(colour(juce::TableHeaderComponent::textColourId), scheme(Scheme::defaultText));
        EXPECT_EQ(colour(juce::TabbedButtonBar::tabOutlineColourId), colour(juce::TabbedComponent::outlineColourId));
        EXPECT_EQ(colour(juce::TextEditor::highlightColourId), scheme(Scheme::highlightedFill));
        EXPECT_EQ(colour(juce::CaretComponent::caretColourId), scheme(Scheme::defaultText));

        EXPECT_FALSE(lnf.isColourSpecified(Lnf::TitleBarTextColourId)) << "a fixed scheme leaves the title bar";
        EXPECT_FALSE(lnf.isColourSpecified(Lnf::TitleBarBackgroundColourId));
    }
    // The last theme set was the light one; the medium light one by its values.
    lnf.setColourScheme(ZelThemeMediumLight);
    lnf.ApplyColours();
    EXPECT_EQ(lnf.findColour(Lnf::WidgetBackgroundColourId).getARGB(), 0xffdfdfdfu);
    EXPECT_EQ(lnf.findColour(Lnf::SelectedRowColourId).getARGB(), 0xff82aedbu);
    EXPECT_EQ(lnf.getAlertWindowButtonHeight(), 24);
}

TEST_F(ZelLookAndFeelTest, FollowsDarkModeWithTheConfiguredSchemes)
{
    bool dark = true;
    SetDarkModeQuery([&dark] { return dark; });
    ZelLookAndFeel lnf(false);
    const auto colour = [&lnf](int id) { return lnf.findColour(id).getARGB(); };

    EXPECT_EQ(colour(Lnf::WindowBackgroundColourId), 0xff0000ffu) << "configured hexadecimal";
    EXPECT_EQ(colour(Lnf::WidgetBackgroundColourId), 0xff2a2a2au) << "default of a missing key";
    // 255 is 0x000000ff, so alpha is 0 and blue is full: the number is taken as ARGB with no alpha
    // added.
    EXPECT_EQ(colour(Lnf::TitleBarTextColourId), 255u) << "configured decimal: a transparent blue";
    EXPECT_EQ(colour(Lnf::TitleBarBackgroundColourId), 0xff323332u);
    EXPECT_EQ(lnf.findColour(juce::ResizableWindow::backgroundColourId).getARGB(), 0xff0000ffu)
        << "the scheme becomes JUCE's own";

    dark = false;
    // Calls JUCE's notification by hand, as changing the variable alone tells the look and feel
    // nothing.
    lnf.darkModeSettingChanged();
    EXPECT_EQ(colour(Lnf::WindowBackgroundColourId), 0xfff0f0f0u);
    EXPECT_EQ(colour(Lnf::OutlineColourId), 0377u) << "configured octal";
    EXPECT_EQ(colour(Lnf::DefaultTextColourId), 0xff000000u) << "a text that is no number keeps the default";
    EXPECT_EQ(colour(Lnf::TitleBarTextColourId), 0xffa2a3a3u);
    EXPECT_EQ(colour(Lnf::TitleBarBackgroundColourId), 0xff102030u);
}

TEST_F(ZelLookAndFeelTest, TypefacesComeFromTheConfiguredFiles)
{
    ZelLookAndFeel lnf(true);
    // The name plus Filename is the key in the DefaultFonts section; the flag allows a search of
    // the font folder when the configured file is absent.
    juce::Typeface::Ptr regular = lnf.LoadTypeface(L"Regular", true);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->getName(), "Nimbus Sans");
    EXPECT_EQ(regular->getStyle(), "Regular");
    EXPECT_EQ(lnf.LoadTypeface(L"Italic", false), nullptr) << "a missing file without search";

    // The search takes the first ".otf" of the folder in the file system's order.
    fs::path first;
    // The order of a directory is not defined, so the expected file is found the same way here; it
    // is either the regular or the bold one.
    for (const fs::directory_entry& entry : fs::directory_iterator(FontsFolder()))
        if (first.empty() && entry.path().extension() == ".otf")
            first = entry.path();
    juce::Typeface::Ptr searched = lnf.LoadTypeface(L"Italic", true);
    ASSERT_NE(searched, nullptr);
    EXPECT_EQ(searched->getStyle(), first.filename() == "NimbusSans-Bold.otf" ? "Bold" : "Regular");

    juce::Typeface::Ptr absolute = lnf.LoadTypeface(L"BoldItalic", false);
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(absolute->getStyle(), "Bold Italic");

    // The typefaces are asked for under JUCE's default sans-serif name, with the style flags
    // choosing the file.
    const juce::Font placeholder(juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    EXPECT_EQ(lnf.getTypefaceForFont(placeholder)->getStyle(), "Regular");
    EXPECT_EQ(lnf.getTypefaceForFont(placeholder.boldened())->getStyle(), "Bold");
    EXPECT_EQ(lnf.getTypefaceForFont(placeholder.boldened().italicised())->getStyle(), "Bold Italic");
    EXPECT_EQ(lnf.getTypefaceForFont(placeholder.italicised())->getName(), "Nimbus Sans")
        << "no italic typeface: the default sans-serif typeface";

    fs::remove(FontsFolder() / "NimbusSans-Bold.otf");
    // ApplyColours loads the typefaces again as well, so the deletion shows after this call.
    lnf.ApplyColours();
    EXPECT_EQ(lnf.getTypefaceForFont(placeholder.boldened())->getStyle(), "Regular")
        << "a missing bold file falls back to the base";
}

TEST_F(ZelLookAndFeelTest, ComboBoxTextBoxHasNoEditingOutline)
{
    ZelLookAndFeel lnf(true);
    juce::ComboBox box;
    std::unique_ptr<juce::Label> label(lnf.createComboBoxTextBox(box));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getName().isEmpty());
    EXPECT_TRUE(label->getText().isEmpty());
    EXPECT_EQ(label->findColour(juce::Label::outlineWhenEditingColourId), juce::Colours::transparentBlack);
}

// Rows of the header's rendering that hold pixels of the text colour in the arrow's box, with the
// count of such pixels in each.
std::vector<std::pair<int, int>> ArrowRows(ZelLookAndFeel& lnf, bool forwards)
{
    juce::TableHeaderComponent header;
    header.setLookAndFeel(&lnf);
    header.addColumn("A", 1, 200);
    header.setSize(200, 28);
    header.setSortColumnId(1, forwards);
    const juce::Image image = header.createComponentSnapshot(header.getLocalBounds(), true, 1.0f);
    header.setLookAndFeel(nullptr);

    const juce::Colour text = lnf.findColour(juce::TableHeaderComponent::textColourId);
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // Counts exact matches of the text colour, so blended edge pixels are left out.
        int count = 0;
        // The arrow's box ends 4 short of the right edge and is half the header's height wide: it
        // runs from 200 - 4 - 14 = 182 to 195. The column title at the left stays out of the
        // count.
        for (int x = 200 - 4 - 28 / 2; x < 200 - 4; ++x)
            count += image.getPixelAt(x, y) == text;
        // Rows without such pixels are dropped, so front is the arrow's top row and back its
        // bottom row.
        if (count > 0)
            rows.emplace_back(y, count);
    }
    return rows;
}

TEST_F(ZelLookAndFeelTest, SortedColumnsDrawAnArrowAtTheRight)
{
    ZelLookAndFeel lnf(true);
    lnf.setColourScheme(ZelThemeLight);
    lnf.ApplyColours();

    const auto backwards = ArrowRows(lnf, false);
    ASSERT_GE(backwards.size(), 4u);
    EXPECT_GT(backwards.front().second, backwards.back().second + 4) << "wide at the top, pointing down";
    // In a header 28 high, rows 2 to 25 leave two free rows above and below the arrow.
    EXPECT_GE(backwards.front().first, 2);
    EXPECT_LE(backwards.back().first, 25);

    const auto forwards = ArrowRows(lnf, true);
    ASSERT_GE(forwards.size(), 4u);
    EXPECT_LT(forwards.front().second + 4, forwards.back().second) << "pointing up, wide at the bottom";
}
} // namespace
