/*
 * Gives the program's components their colours, fonts and custom drawing on top of JUCE's V4 look.
 * The constructor reads a dark and a light scheme from the configuration once; ApplyColours then
 * picks one, derives the component colours from it, reloads the fonts and notifies the open
 * windows. It runs again whenever the desktop reports a dark mode change, unless the scheme is
 * fixed. The drawing methods treat buttons placed directly in an alert window differently and
 * leave other buttons to the base class.
 */
#include "ui/toolkit/ZelLookAndFeel.h"

#include "ui/toolkit/VyRestingCaret.h"

#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "ui/toolkit/VyDarkMode.h"
#include "ui/toolkit/VyFonts.h"
#include "ui/toolkit/ZelThemes.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;

// The configurable colours: the nine of a scheme in JUCE's order, then the title bar's text and
// background, each with its dark and light default.
struct ConfiguredColour
{
    const wchar_t* key;
    // Both defaults are text in the form 0xAARRGGBB, with the alpha first.
    const wchar_t* darkDefault;
    const wchar_t* lightDefault;
};

// The constructor casts an entry's index to Scheme::UIColour, so moving an entry would give its
// colour to another role: index 3, for example, is the outline.
constexpr ConfiguredColour kConfiguredColours[] = {
    {L"WindowBackground", L"0xff323232", L"0xfff0f0f0"}, {L"WidgetBackground", L"0xff2a2a2a", L"0xffffffff"},
    {L"MenuBackground", L"0xff2a2a2a", L"0xffffffff"},   {L"Outline", L"0xff525252", L"0xffbdbdbd"},
    {L"DefaultText", L"0xffffffff", L"0xff000000"},      {L"DefaultFill", L"0xff555555", L"0xffbebebe"},
    {L"HighlightedText", L"0xffffffff", L"0xff000000"},  {L"HighlightedFill", L"0xff0059d1", L"0xffb2d7ff"},
    {L"MenuText", L"0xffffffff", L"0xff000000"},         {L"TitleBarText", L"0xffa2a3a3", L"0xffa2a3a3"},
    {L"TitleBarBackground", L"0xff323332", L"0xff323332"},
};
// numColours is 9, so the two title bar entries must stay at indexes 9 and 10, right after the
// scheme's own.
constexpr int kTitleBarText = Scheme::numColours;
constexpr int kTitleBarBackground = Scheme::numColours + 1;

// Program colour ids 3 to 11 take the scheme's nine colours in order.
constexpr int kFirstSchemeColourId = ZelLookAndFeel::WindowBackgroundColourId;

bool IsOtfFile(const fs::directory_entry& entry)
{
    if (!entry.is_regular_file())
        return false;
    std::wstring extension = entry.path().extension().wstring();
    // Lower-casing a copy of the extension lets .OTF and .Otf match too.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return extension == L".otf";
}

juce::Typeface::Ptr ReadTypeface(const fs::path& file)
{
    juce::MemoryBlock bytes;
    // An unreadable or empty file gives null, which the callers take as no typeface. The path's
    // native characters are read as UTF-8.
    if (!juce::File(juce::String::fromUTF8(file.c_str())).loadFileAsData(bytes) || bytes.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}
} // namespace

ZelLookAndFeel::ZelLookAndFeel(bool fixedScheme)
    : darkScheme_(ZelThemeDark), lightScheme_(ZelThemeLight), fixedScheme_(fixedScheme)
{
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    juce::Colour dark[std::size(kConfiguredColours)];
    juce::Colour light[std::size(kConfiguredColours)];
    // Both sets are read now, so a later switch between dark and light uses these stored values
    // without asking the configuration again.
    for (std::size_t i = 0; i < std::size(kConfiguredColours); ++i)
        dark[i] = juce::Colour(config.GetDarkColour(kConfiguredColours[i].key, kConfiguredColours[i].darkDefault));
    for (std::size_t i = 0; i < std::size(kConfiguredColours); ++i)
        light[i] = juce::Colour(config.GetLightColour(kConfiguredColours[i].key, kConfiguredColours[i].lightDefault));
    for (int i = 0; i < Scheme::numColours; ++i)
    {
        darkScheme_.setUIColour(static_cast<Scheme::UIColour>(i), dark[i]);
        lightScheme_.setUIColour(static_cast<Scheme::UIColour>(i), light[i]);
    }
    darkTitleBarText_ = dark[kTitleBarText];
    darkTitleBarBackground_ = dark[kTitleBarBackground];
    lightTitleBarText_ = light[kTitleBarText];
    lightTitleBarBackground_ = light[kTitleBarBackground];

    // This concerns message boxes shown through AlertWindow's static functions; an AlertWindow
    // created directly is still drawn by drawAlertBox.
    setUsingNativeAlertWindows(true);
    ApplyColours();
    // The destructor tests the same flag, so a registered listener is removed before the object
    // goes away.
    if (!fixedScheme_)
        juce::Desktop::getInstance().addDarkModeSettingListener(this);
}

ZelLookAndFeel::~ZelLookAndFeel()
{
    if (!fixedScheme_)
        juce::Desktop::getInstance().removeDarkModeSettingListener(this);
}

void ZelLookAndFeel::ApplyColours()
{
    if (!fixedScheme_)
    {
        const bool dark = IsDarkModeActive();
        // setColourScheme resets JUCE's standard colour ids from the scheme, so it has to come
        // before the setColour calls below; run after them, it would undo their changes. A fixed
        // look and feel skips this block and works from the scheme it already has.
        setColourScheme(dark ? darkScheme_ : lightScheme_);
        setColour(TitleBarTextColourId, dark ? darkTitleBarText_ : lightTitleBarText_);
        setColour(TitleBarBackgroundColourId, dark ? darkTitleBarBackground_ : lightTitleBarBackground_);
    }

    const Scheme& scheme = getCurrentColourScheme();
    // Scheme index i goes to id 3 + i, so the outline at index 3 becomes colour id 6.
    for (int i = 0; i < Scheme::numColours; ++i)
        setColour(kFirstSchemeColourId + i, scheme.getUIColour(static_cast<Scheme::UIColour>(i)));
    setColour(SelectedRowColourId, scheme.getUIColour(Scheme::highlightedFill));
    setColour(OddRowColourId, juce::Colours::transparentBlack);
    setColour(EvenRowColourId, juce::Colours::transparentBlack);

    setColour(juce::TreeView::backgroundColourId, scheme.getUIColour(Scheme::widgetBackground));
    setColour(juce::BooleanPropertyComponent::backgroundColourId, scheme.getUIColour(Scheme::widgetBackground));
    setColour(juce::BooleanPropertyComponent::outlineColourId, scheme.getUIColour(Scheme::outline));
    setColour(juce::TextButton::buttonColourId, scheme.getUIColour(Scheme::defaultFill));
    setColour(juce::TableHeaderComponent::backgroundColourId, scheme.getUIColour(Scheme::defaultFill));
    setColour(juce::TableHeaderComponent::textColourId, scheme.getUIColour(Scheme::defaultText));
    // This reads back a colour that the look and feel itself holds, so the tab outline matches the
    // outline of the tabbed component.
    setColour(juce::TabbedButtonBar::tabOutlineColourId, findColour(juce::TabbedComponent::outlineColourId));
    setColour(juce::TextEditor::highlightColourId, scheme.getUIColour(Scheme::highlightedFill));
    setColour(juce::CaretComponent::caretColourId, scheme.getUIColour(Scheme::defaultText));

    LoadFonts();
    // A factor of 1 stops fitted text from being squeezed horizontally by default. The setting is
    // static and so applies to the whole program.
    juce::Font::setDefaultMinimumHorizontalScaleFactor(1.0f);

    juce::Desktop& desktop = juce::Desktop::getInstance();
    // A window may open or close while it handles the change. Counting down with a null check
    // copes with a shrinking list, since getComponent returns null for an index out of range.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (juce::Component* window = desktop.getComponent(i))
            window->sendLookAndFeelChange();
}

void ZelLookAndFeel::LoadFonts()
{
    // When no regular typeface can be loaded, the previous default stays in place.
    if (juce::Typeface::Ptr regular = LoadTypeface(L"Regular", true))
        setDefaultSansSerifTypeface(regular);
    // The map key is JUCE's style name, with a space, while the configuration uses the name
    // without one. A failed load stores null, which getTypefaceForFont checks for.
    styleTypefaces_[L"Bold Italic"] = LoadTypeface(L"BoldItalic", false);
    styleTypefaces_[L"Italic"] = LoadTypeface(L"Italic", false);
    styleTypefaces_[L"Bold"] = LoadTypeface(L"Bold", false);
}

juce::Typeface::Ptr ZelLookAndFeel::LoadTypeface(const std::wstring& style, bool searchFolder)
{
    const fs::path folder = GetFontsFolder();
    const std::wstring configured = ZelClientConfig::GetInstance().GetDefaultFont(style, L"");
    fs::path candidate = folder / fs::path(Utf16ToUtf8(configured));
    // The folder is searched only when the configured name leads to no regular file and the caller
    // allows it, as LoadFonts does for the regular style alone. The is_directory test comes first
    // because the iterator throws on a missing folder. The iteration order is unspecified, so with
    // several .otf files any of them may be the one chosen.
    if (!fs::is_regular_file(candidate) && searchFolder && fs::is_directory(folder))
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            if (IsOtfFile(entry))
            {
                candidate = entry.path();
                break;
            }
        }
    }
    if (!fs::is_regular_file(candidate))
        return nullptr;
    return ReadTypeface(candidate);
}

juce::Typeface::Ptr ZelLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // Only the default sans serif font in a style other than Regular uses the loaded style
    // typefaces. A named font, a style not in the map or a failed load goes to the base class.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName() && font.getTypefaceStyle() != "Regular")
    {
        const auto found = styleTypefaces_.find(font.getTypefaceStyle().toWideCharPointer());
        if (found != styleTypefaces_.end() && found->second != nullptr)
            return found->second;
    }
    return juce::LookAndFeel::getTypefaceForFont(font);
}

int ZelLookAndFeel::getAlertWindowButtonHeight()
{
    return 24;
}

void ZelLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                  juce::TextLayout& textLayout)
{
    // The message box keeps an 80-pixel column left of its text for the icon.
    constexpr int kIconColumn = 80;
    constexpr int kIconInset = 8;
    constexpr float kCornerSize = 4.0f;

    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle(alert.getLocalBounds().toFloat(), kCornerSize, 2.0f);
    // The two-pixel outline is centred on the component's edge, so one pixel of it lies inside.
    // Starting the fill one pixel in and clipping to the same rectangle keeps later drawing off
    // the outline.
    const juce::Rectangle<int> bounds = alert.getLocalBounds().reduced(1);
    g.reduceClipRegion(bounds);
    g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle(bounds.toFloat(), kCornerSize);

    int iconSpace = 0;
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The icon is at most 80 - 2 * 8 = 64 pixels square. A box with an inner height of 50
        // reduces it to 34, and the outer max keeps a very low box from giving a negative size.
        const int size = std::max(0, std::min(kIconColumn - 2 * kIconInset, bounds.getHeight() - 2 * kIconInset));
        const juce::Rectangle<float> box(static_cast<float>(bounds.getX() + kIconInset),
                                         static_cast<float>(bounds.getY() + kIconInset), static_cast<float>(size),
                                         static_cast<float>(size));
        juce::Path icon;
        juce::juce_wchar character = '!';
        // The alpha 0x66 is 102 of 255, the same 40 percent that the circle's colour gets below.
        juce::Colour colour(0x66ff2a00);
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle(box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getBottom());
            // The corners are rounded before the mark is added, so the mark keeps its own shape.
            icon = icon.createPathWithRoundedCorners(3.0f);
        }
        else
        {
            colour = juce::Colour(0xff00b0b9).withAlpha(0.4f);
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse(box);
        }
        // The mark in the lower part of the triangle, in the middle of the circle.
        const juce::Rectangle<float> markBox =
            alert.getAlertType() == juce::MessageBoxIconType::WarningIcon ? box.withTrimmedTop(size * 0.25f) : box;
        // For a 64-pixel icon, the triangle's mark box loses 16 pixels at the top and is 48 high,
        // which gives a font height of 36; the circle's full box gives 48.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(juce::Font(markBox.getHeight() * 0.75f, juce::Font::bold),
                             juce::String::charToString(character), markBox.getX(), markBox.getY(), markBox.getWidth(),
                             markBox.getHeight(), juce::Justification::centred, 1);
        glyphs.createPath(icon);
        // The mark is part of the same path as the shape, and even-odd filling leaves it as a hole
        // through which the background shows.
        icon.setUsingNonZeroWinding(false);
        g.setColour(colour);
        g.fillPath(icon);
        iconSpace = kIconColumn;
    }

    // The buttons stand on a bar of their own under a line, as in the host's alerts.
    int buttonsTop = bounds.getBottom();
    // The highest visible text button sets the top of the bar. Without such a button, buttonsTop
    // stays at the bottom edge and no bar is drawn.
    for (juce::Component* child : alert.getChildren())
        if (dynamic_cast<juce::TextButton*>(child) != nullptr && child->isVisible())
            buttonsTop = std::min(buttonsTop, child->getY());
    if (buttonsTop < bounds.getBottom())
    {
        const juce::Colour background = alert.findColour(juce::AlertWindow::backgroundColourId);
        const juce::Colour text = alert.findColour(juce::AlertWindow::textColourId);
        // The bar is the background moved 15 percent towards black when that is dark, and towards
        // a mid grey otherwise, so it stands out in both schemes.
        const juce::Colour bar =
            background.interpolatedWith(background.getPerceivedBrightness() < 0.5f ? juce::Colours::black
                                                                                   : juce::Colour(0xff606060),
                                        0.15f);
        // Buttons starting at y = 150 put the line at 140, and the bar runs from there to the
        // bottom edge.
        const int barTop = buttonsTop - 10;
        g.setColour(bar);
        g.fillRect(bounds.withTop(barTop));
        g.setColour(background.interpolatedWith(text, 0.25f));
        g.fillRect(bounds.getX(), barTop, bounds.getWidth(), 1);
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    // The text is placed from the bounds, not from the rectangle passed in. An alert of 400 x 300
    // with an icon has inner bounds of 398 x 298 at 1, 1, so its text area starts at 81, 30 and
    // measures 318 x 254. It is drawn after the bar, so the bar cannot cover it.
    const juce::Rectangle<int> textBounds(bounds.getX() + iconSpace, 30, bounds.getWidth() - iconSpace,
                                          bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw(g, textBounds.toFloat());
}

namespace
{
bool IsMessageBoxButton(const juce::Button& button)
{
    // Only a direct child of the alert window counts; a button nested deeper gets the ordinary
    // look.
    return dynamic_cast<const juce::AlertWindow*>(button.getParentComponent()) != nullptr;
}

bool IsDefaultButton(const juce::Button& button)
{
    // A default button is recognised by having Return, without modifiers, registered as a
    // shortcut, so adding or removing that shortcut also changes its look.
    return button.isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey));
}
} // namespace

void ZelLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                          bool highlighted, bool down)
{
    if (!IsMessageBoxButton(button))
    {
        juce::LookAndFeel_V4::drawButtonBackground(g, button, backgroundColour, highlighted, down);
        return;
    }
    // The host's alert buttons: face, border, and the focus ring two pixels in.
    const bool isDefault = IsDefaultButton(button);
    const juce::Rectangle<int> box = button.getLocalBounds();
    // The colours are fixed, so these buttons look the same in the dark and light schemes; the
    // given background colour and the highlighted state play no part.
    g.setColour(juce::Colour(isDefault ? (down ? 0xff24578fu : 0xff2f6fb5u) : (down ? 0xffd6d6d6u : 0xfff4f4f4u)));
    g.fillRect(box);
    g.setColour(juce::Colour(isDefault ? 0xff24578fu : 0xff9a9a9au));
    g.drawRect(box, 1);
    if (button.hasKeyboardFocus(false))
    {
        g.setColour(juce::Colour(isDefault ? 0xffffffffu : 0xff6a9bd1u));
        g.drawRect(box.reduced(2), 1);
    }
}

void ZelLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    if (!IsMessageBoxButton(button))
    {
        juce::LookAndFeel_V4::drawButtonText(g, button, highlighted, down);
        return;
    }
    g.setFont(getTextButtonFont(button, button.getHeight()));
    // The text colours pair with the faces in drawButtonBackground: white on the blue default
    // button, near black on the light ones. A change to one needs the other checked.
    g.setColour(juce::Colour(IsDefaultButton(button) ? 0xffffffffu : 0xff202020u));
    g.drawFittedText(button.getButtonText(), button.getLocalBounds().reduced(4, 2), juce::Justification::centred, 1);
}

juce::Label* ZelLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    // The combo box takes ownership of the label. The transparent outline keeps a second frame
    // from appearing inside the box during editing.
    auto* label = new juce::Label({}, {});
    label->setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    return label;
}

juce::PopupMenu::Options ZelLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    // A menu item's text is at most its height less 2, divided by 1.3.
    const int itemHeight = static_cast<int>(std::ceil(label.getFont().getHeight() * 1.3f)) + 2;
    // A font height of 15 needs 15 * 1.3 = 19.5, rounded up to 20, plus 2, so items are at least
    // 22 high and the text keeps its size. A taller label, say 24, sets the height instead.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu(box, label)
        .withStandardItemHeight(std::max(label.getHeight(), itemHeight));
}

juce::CaretComponent* ZelLookAndFeel::createCaretComponent(juce::Component* keyFocusOwner)
{
    // VyRestingCaret is created only for a real focus owner. In both cases the caller takes
    // ownership of the caret.
    if (keyFocusOwner == nullptr)
        return juce::LookAndFeel_V4::createCaretComponent(keyFocusOwner);
    return new VyRestingCaret(keyFocusOwner);
}

void ZelLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header,
                                           const juce::String& columnName, int, int width, int height,
                                           bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const juce::Colour highlight = header.findColour(juce::TableHeaderComponent::highlightColourId);
    // A pressed header gets the full highlight colour, which takes precedence over the fainter one
    // for hovering.
    if (isMouseDown)
        g.fillAll(highlight);
    else if (isMouseOver)
        g.fillAll(highlight.withMultipliedAlpha(0.625f));

    // Four pixels are left free on each side; a column narrower than 8 gets an empty area instead
    // of a negative width.
    juce::Rectangle<int> textArea(4, 0, std::max(width - 8, 0), std::max(height, 0));
    g.setColour(header.findColour(juce::TableHeaderComponent::textColourId));
    const int sorted = juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards;
    if ((columnFlags & sorted) != 0)
    {
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path arrow;
        // y grows downwards, so the tip at -0.8 makes the arrow point up for a forward sort and
        // the one at 0.8 points down for a backward sort.
        arrow.addTriangle(0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        // Taking the arrow's strip off textArea keeps the column name clear of it. In a header 24
        // high, the strip is 12 wide and the box inside it 8 x 20; with its proportions kept, the
        // arrow becomes 8 x 6.4.
        const juce::Rectangle<float> box =
            textArea.removeFromRight(std::min(textArea.getWidth(), height / 2)).reduced(2).toFloat();
        g.fillPath(arrow, arrow.getTransformToScaleToFit(box, true));
    }
    g.setFont(BoldFont(static_cast<float>(height) * 0.5f));
    g.drawFittedText(columnName, textArea, juce::Justification::centredLeft, 1);
}

void ZelLookAndFeel::darkModeSettingChanged()
{
    // The mode is queried afresh in ApplyColours, so this same call serves a change in either
    // direction.
    ApplyColours();
}
