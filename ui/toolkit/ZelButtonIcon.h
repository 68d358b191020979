#pragma once
// A button that shows one of the program's icons over the look and feel's button background.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    An icon button. The icon type picks a shape and an inset:

    | Type       | Inset | Shape (role)                           |
    |------------|-------|----------------------------------------|
    | 0          | 3     | circular arrow (refresh)               |
    | 1          | 3     | cross                                  |
    | 2          | 4     | plus (add)                             |
    | 3          | 6     | minus (remove)                         |
    | 4          | 4     | magnifier                              |
    | 5, 6       | 4     | triangle up, triangle down             |
    | 7, 8       | 4     | next page, last page                   |
    | 9, 10      | 4     | previous page, first page              |
    | 11, 12     | 4     | check mark, pencil                     |
    | 13         | 4     | bin (trash)                            |
    | 14 to 18   | 4     | dot, square, diamond, star, list lines |
    | any other  | 0     | none: the button draws its background  |

    The icon fills the bounds less the inset on every side, scaled with its proportions kept and
    centred, in the text colour of the toggle state (half alpha when disabled). Tooltips come with
    juce::Button, which is a juce::SettableTooltipClient. A click stores its
    modifier keys before the button's onClick and listeners run (GetLastModifiers). Message thread only.
*/
class ZelButtonIcon : public juce::Button
{
public:
    ZelButtonIcon(int iconType, const juce::String& buttonName);
    ~ZelButtonIcon() override;

    /** The modifier keys of the last click; none before the first. */
    juce::ModifierKeys GetLastModifiers() const;
    /** The icon's inset in pixels (0 for an unknown type). */
    int GetIconInset() const;
    /** The icon's shape (empty for an unknown type). */
    const juce::Path& GetIconShape() const;

protected:
    using juce::Button::clicked;
    void clicked(const juce::ModifierKeys& modifiers) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::ModifierKeys lastModifiers_;
    juce::Path icon_;
    int inset_ = 0;

    JUCE_DECLARE_NON_COPYABLE(ZelButtonIcon)
};
