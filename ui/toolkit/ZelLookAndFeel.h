#pragma once
// The program's look and feel: its colour identifiers, its fonts and a few drawing details.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

/**
    JUCE's default look and feel for the whole plug-in. ApplyColours fills the program's colour
    identifiers (ColourIds) and a few JUCE ones from the current colour scheme, loads the fonts of
    the resources' "Fonts" folder (configured in the client configuration's "DefaultFonts." keys)
    and tells every top-level window. With a fixed scheme the owner sets the scheme
    (setColourScheme, then ApplyColours); otherwise the look and feel follows the system's dark mode
    (IsDarkModeActive) with the dark and light schemes of the client configuration.

    Whoever makes it JUCE's default resets the default and deletes every component that uses it
    before destroying it. Message thread only; not copyable.
*/
class ZelLookAndFeel : public juce::LookAndFeel_V4, public juce::DarkModeSettingListener
{
public:
    enum ColourIds
    {
        TitleBarTextColourId = 1,
        TitleBarBackgroundColourId = 2,
        WindowBackgroundColourId = 3,
        WidgetBackgroundColourId = 4,
        MenuBackgroundColourId = 5,
        OutlineColourId = 6,
        DefaultTextColourId = 7,
        DefaultFillColourId = 8,
        HighlightedTextColourId = 9,
        HighlightedFillColourId = 10,
        MenuTextColourId = 11,
        SelectedRowColourId = 12,
        OddRowColourId = 13,
        EvenRowColourId = 14
    };

    explicit ZelLookAndFeel(bool fixedScheme);
    ~ZelLookAndFeel() override;

    /** Derives the colours from the current (or, not fixed, the system's) scheme, loads the fonts
        and sends a look-and-feel change to every top-level window, last to first. File-system
        errors other than a missing path reach the caller. */
    void ApplyColours();

    /** The typeface of the style ("Regular", "Bold", "Italic", "BoldItalic") from its configured
        file in the font folder (an absolute name replaces the folder); with searchFolder, a missing
        file is replaced by the folder's first ".otf" file in directory order. Null when none. */
    juce::Typeface::Ptr LoadTypeface(const std::wstring& style, bool searchFolder);

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
    int getAlertWindowButtonHeight() override;
    /** The stock message box with its icon drawn whole, 64 pixels square 8 pixels in from the top
        left corner, inside the column the box keeps free beside its text. */
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override;
    /** A message box's buttons as the host's alerts draw theirs: flat, the default one (Return)
        filled blue with white text, a ring inside the focused one. Other buttons as JUCE's. */
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox& box) override;
    /** The stock options, with items tall enough for text the size of the box's own: the stock
        item height (the box's label's) makes the list of a small box tiny (9-pixel text under a
        14-pixel label). */
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;
    /** A caret that rests while its field has no keyboard focus (VyRestingCaret). */
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;
    void drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                               int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                               int columnFlags) override;
    void darkModeSettingChanged() override;

private:
    void LoadFonts();

    // Typefaces of "Bold Italic", "Italic" and "Bold"; an entry may be null.
    std::map<std::wstring, juce::Typeface::Ptr> styleTypefaces_;
    ColourScheme darkScheme_;
    juce::Colour darkTitleBarText_;
    juce::Colour darkTitleBarBackground_;
    ColourScheme lightScheme_;
    juce::Colour lightTitleBarText_;
    juce::Colour lightTitleBarBackground_;
    const bool fixedScheme_;
};
