#pragma once
// An in-process test plug-in whose palette and dialog are built on the bridge between host panels
// and JUCE components, the way the user-interface plug-in's palettes are.
//
// Palette "Toy Toolkit Palette": a JucePanelView (widget 0x7F001231) holding a ToyJuceView
// (0x7F001232) with the palette drag source. Palette "Empty Toolkit Palette": a JucePanelView
// (0x7F001233) without children. Dialog "Toolkit Dialog": 0x7F001234 holding a group (0x7F001235)
// holding the dialog view (0x186217), with the JUCE dialog controller. Flavour 0x4D46 has a handler.

#include "host/framework/PlugIn.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInResources.h"
#include "ui/panels/host/JuceView.h"
#include "ui/toolkit/JuceIDPanel.h"

namespace panelhosttest
{

inline constexpr hs::WidgetID kToyPanelWidget{0x7F001231};
inline constexpr hs::WidgetID kToyViewWidget{0x7F001232};
inline constexpr hs::WidgetID kEmptyPanelWidget{0x7F001233};
inline constexpr hs::WidgetID kDialogWidget{0x7F001234};
inline constexpr hs::WidgetID kDialogGroupWidget{0x7F001235};
inline constexpr hs::uint32 kToyFlavor = 0x4D46;
inline constexpr juce::uint32 kToyAccent = 0xFF2080C0;

// How the next toy palettes answer; reset by the plug-in's constructor.
struct ToyPaletteSettings
{
    int minWidth = 0;
    int minHeight = 0;
    bool drags = false;
    bool createNull = false;
    // The last proposal the size hook got.
    int hookWidth = -1;
    int hookHeight = -1;
};
ToyPaletteSettings& Settings();

// The toy palette component: raises proposals to the minimums, drags when told, paints the window
// background with a title label and an accent bar. Counts its live instances.
class ToyPalette final : public JuceIDPanel
{
public:
    ToyPalette();
    ~ToyPalette() override;
    static int Live();

    juce::Point<int> ConstrainSize(int width, int height) override;
    bool WillDrag(const hs::DragStart& event) override;
    bool DoAddDragContent(hs::IDragDropController* controller) override;
    bool DoMakeDragOutlineRegion(hs::SysRgn& region) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label title_;
};

// The toy palette's view: creates a ToyPalette, or null when the settings say so.
class ToyJuceView final : public JuceView
{
public:
    explicit ToyJuceView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};

// The toy view of the open "Toy Toolkit Palette"; null when it is not there.
ToyJuceView* FindToyView(hs::PaletteManager& palettes, hs::int32 panel);

class PanelHostTestPlugIn
{
public:
    PanelHostTestPlugIn();
    hs::IPlugIn* Get() { return &plugin_; }

private:
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
};

} // namespace panelhosttest
