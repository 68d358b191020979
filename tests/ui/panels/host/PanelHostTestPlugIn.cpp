/*
 * Supplies a small plug-in with palettes and a dialog for the tests. Its constructor resets the
 * shared settings and fills the resource tables, which link classes to implementations and place
 * them in panels and dialogs. When the host opens the toy palette, ToyJuceView creates a
 * ToyPalette, whose hooks answer from the settings and note the proposals they get. The settings
 * and the live count are process-wide, so a test changes the settings after constructing the
 * plug-in.
 */
#include "PanelHostTestPlugIn.h"

#include "ui/panels/host/ZelPanelHostIDs.h"

#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPanelControlData.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <algorithm>

namespace panelhosttest
{

namespace
{

// These numbers tie the tables below together. The tests also spell out the handler's in expected
// journal texts, so a change here has to be made there too.
constexpr hs::ClassID kToyPanelClass{0x7F001201};
constexpr hs::ClassID kToyViewClass{0x7F001202};
constexpr hs::ClassID kDialogClass{0x7F001203};
constexpr hs::ClassID kDialogGroupClass{0x7F001204};
constexpr hs::ClassID kDialogViewClass{0x7F001205};
constexpr hs::ClassID kHandlerClass{0x7F001206};
constexpr hs::ImplementationID kToyJuceViewImpl{0x7F001211};

int livePalettes = 0;

// Binds the implementation number used for the toy view's class to the C++ type.
HS_REGISTER_IMPLEMENTATION(ToyJuceView, kToyJuceViewImpl);

} // namespace

ToyPaletteSettings& Settings()
{
    // One object for the whole process, so values would carry over between tests without the reset
    // in the plug-in's constructor.
    static ToyPaletteSettings settings;
    return settings;
}

ToyPalette::ToyPalette()
{
    ++livePalettes;
    title_.setText("Toy palette", juce::dontSendNotification);
    addAndMakeVisible(title_);
}

ToyPalette::~ToyPalette()
{
    --livePalettes;
}

int ToyPalette::Live()
{
    return livePalettes;
}

juce::Point<int> ToyPalette::ConstrainSize(int width, int height)
{
    // The proposal is noted before it is raised, so tests see what the view passed in. With
    // minimums 390 x 250, 200 x 100 is noted as such and answered with 390 x 250.
    Settings().hookWidth = width;
    Settings().hookHeight = height;
    return {std::max(width, Settings().minWidth), std::max(height, Settings().minHeight)};
}

bool ToyPalette::WillDrag(const hs::DragStart&)
{
    return Settings().drags;
}

bool ToyPalette::DoAddDragContent(hs::IDragDropController* controller)
{
    hs::InterfacePtr<hs::IDataExchangeHandler> handler(controller->QueryHandler(kToyFlavor));
    // Leaves before the controller has been given anything.
    if (!handler)
        return false;
    // Content left from an earlier drag must not be added to.
    handler->Clear();
    handler->AddContent("toy palette item");
    controller->SetSourceHandler(handler);
    // The inner call runs first: the item has to exist before a flavour can be attached to it.
    controller->AddFlavor(kToyFlavor, controller->AddDragItem(1));
    return true;
}

bool ToyPalette::DoMakeDragOutlineRegion(hs::SysRgn& region)
{
    // A fresh region that the caller must delete; its rectangle differs from the view's frame, so
    // tests can tell the two apart.
    region = hs::NewRectRegion(hs::PMRect{1, 2, 3, 4});
    return true;
}

void ToyPalette::paint(juce::Graphics& g)
{
    JuceIDPanel::paint(g);
    g.setColour(juce::Colour(kToyAccent));
    // Drawn after the base's background, which would otherwise cover it. Cutting from a copy of
    // the bounds yields the strip of the lowest 8 pixels.
    g.fillRect(getLocalBounds().removeFromBottom(8));
}

void ToyPalette::resized()
{
    // Below a width of 8 the difference is negative and is held at 0.
    title_.setBounds(4, 4, std::max(0, getWidth() - 8), 20);
}

JuceIDPanel* ToyJuceView::CreateComponent()
{
    // Ownership passes to the view, which deletes the component when the palette closes.
    return Settings().createNull ? nullptr : new ToyPalette();
}

ToyJuceView* FindToyView(hs::PaletteManager& palettes, hs::int32 panel)
{
    hs::InterfacePtr<hs::IPanelControlData> children(palettes.GetRoot(panel), hs::IID_IPANELCONTROLDATA);
    // Null also when the widget is missing or of another type. The pointer is borrowed and ends
    // with the palette.
    return children ? dynamic_cast<ToyJuceView*>(children->FindWidget(kToyViewWidget)) : nullptr;
}

// plugin_ gets the address of resources_ while the tables are still empty; they are filled below,
// before a host loads the plug-in.
PanelHostTestPlugIn::PanelHostTestPlugIn() : plugin_(&resources_)
{
    Settings() = ToyPaletteSettings();
    resources_.id = hs::PluginID(0x7F001200);
    resources_.name = "panel-host-test";
    resources_.bosses = {
        {kToyPanelClass, {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}},
        {kToyViewClass, {{hs::IID_ICONTROLVIEW, kToyJuceViewImpl}, {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}},
        {kDialogClass,
         {{hs::IID_ICONTROLVIEW, hs::kDefaultPanelViewImpl},
          {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl},
          {hs::IID_IDIALOG, hs::kDialogImpl},
          {hs::IID_IDIALOGCONTROLLER, kJuceDlgDialogControllerImpl}}},
        {kDialogGroupClass, {{hs::IID_ICONTROLVIEW, hs::kDefaultPanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}},
        {kDialogViewClass, {{hs::IID_ICONTROLVIEW, kVyDialogViewImpl}}},
        {kHandlerClass, {{hs::IID_IDATAEXCHANGEHANDLER, hs::kDataExchangeHandlerImpl}}},
    };
    // An entry gives class, widget, frame and children, nested to the depth of the view tree.
    resources_.panels = {
        {"Toy Toolkit Palette",
         {kToyPanelClass, kToyPanelWidget, {0, 0, 200, 100}, {{kToyViewClass, kToyViewWidget, {0, 0, 200, 100}, {}}}}},
        {"Empty Toolkit Palette", {kToyPanelClass, kEmptyPanelWidget, {0, 0, 120, 80}, {}}}};
    resources_.dialogs = {
        {"Toolkit Dialog",
         {kDialogClass,
          kDialogWidget,
          {0, 0, 300, 200},
          {{kDialogGroupClass,
            kDialogGroupWidget,
            {0, 0, 300, 200},
            {{kDialogViewClass, kVyDialogViewWidget, {0, 0, 300, 200}, {}}}}}}}};
    resources_.dataExchangeHandlers = {{kToyFlavor, kHandlerClass}};
}

} // namespace panelhosttest
