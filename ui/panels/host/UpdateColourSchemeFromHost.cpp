/*
 * Matches the toolkit's colours to the host's interface: one host colour is packed into a number,
 * the number picks one of four themes, and the theme goes into the default look and feel before
 * the open windows are told. The last colour and a done flag last for the process, so repeated
 * calls stop early while nothing has changed.
 */
#include "ui/panels/host/UpdateColourSchemeFromHost.h"

#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include "host/objects/InterfacePtr.h"
#include "host/session/IInterfaceColors.h"
#include "host/session/ISession.h"

namespace
{

// Process-wide, main thread only.
std::uint32_t lastHostColour = 0;
bool followerDone = false;

constexpr hs::int32 kWindowColourNumber = 3;

std::uint32_t ReadHostColour(const hs::IInterfaceColors& colors)
{
    hs::uint16 red = 0, green = 0, blue = 0;
    colors.GetRGBComponents(kWindowColourNumber, red, green, blue);
    return (static_cast<std::uint32_t>(red >> 8) << 16) | (static_cast<std::uint32_t>(green >> 8) << 8) |
           static_cast<std::uint32_t>(blue >> 8);
}

} // namespace

void UpdateColourSchemeFromHost()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return;
    hs::InterfacePtr<hs::IInterfaceColors> colors(session, hs::IID_IINTERFACECOLORS);
    if (!colors)
        return;

    const std::uint32_t colour = ReadHostColour(*colors);
    const bool changed = colour != lastHostColour;
    if (changed)
        lastHostColour = colour;
    // The stored colour starts at 0, so a black interface would look unchanged on the first run;
    // the flag lets that run through.
    if (followerDone && !changed)
        return;
    followerDone = true;

    auto* lookAndFeel = dynamic_cast<ZelLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel());
    if (lookAndFeel == nullptr)
        return;
    lastHostColour = ReadHostColour(*colors);
    lookAndFeel->setColourScheme(GetHostColourScheme(SelectHostColourScheme(lastHostColour)));
    lookAndFeel->ApplyColours();

    auto& desktop = juce::Desktop::getInstance();
    // Counting down keeps the loop from skipping a component when one leaves the desktop during
    // its callback.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent(i))
            component->sendLookAndFeelChange();
}

bool HasColourSchemeFollowerRun()
{
    return followerDone;
}

int SelectHostColourScheme(std::uint32_t hostColour)
{
    // The whole number is compared, so red weighs most: grey 0x434343 is above 0x42C2C2 and gives
    // 3, while 0x424242 gives 4.
    if (hostColour > 0xD55554u)
        return 1;
    if (hostColour > 0x868686u)
        return 2;
    if (hostColour > 0x42C2C2u)
        return 3;
    return 4;
}

const juce::LookAndFeel_V4::ColourScheme& GetHostColourScheme(int number)
{
    switch (number)
    {
    case 1:
        return ZelThemeLight;
    case 2:
        return ZelThemeMediumLight;
    case 3:
        return ZelThemeMediumDark;
    default:
        return ZelThemeDark;
    }
}
