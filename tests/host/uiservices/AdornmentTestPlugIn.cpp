/*
 * Supplies text adornments that write the geometry they are handed to the journal and paint simple
 * shapes, so a test can check both the calls and the drawing. One adornment is global and offered
 * through a service provider on its own boss; the other two, tag and marker, are instances of one
 * template and read their data from the run. The plug-in's constructor fills the tables that map
 * classes to implementation IDs, and the registrations map those IDs to the C++ classes. The set
 * behind InactiveFrames() is shared state: a frame whose UID is in it turns the global adornment
 * off, and constructing the plug-in empties it.
 */
#include "AdornmentTestPlugIn.h"

#include "host/drawing/DrawEventData.h"
#include "host/drawing/IAdornedRun.h"
#include "host/drawing/IGlobalTextAdornment.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/drawing/ITextAdornment.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineGeometry.h"
#include "host/text/IComposedLineOwner.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ILineSegment.h"

#include <cstdio>
#include <string>

namespace uiservicestest {

namespace {

// Each implementation ID is used twice, in a registration below and in the constructor's boss
// table, and the two uses must agree.
constexpr ClassID kToyGlobalAdornmentClass{0x7E2801};
constexpr ImplementationID kToyGlobalAdornmentImpl{0x7E2811};
constexpr ImplementationID kToyGlobalProviderImpl{0x7E2812};
constexpr ImplementationID kToyTagAdornmentImpl{0x7E2813};
constexpr ImplementationID kToyMarkerAdornmentImpl{0x7E2814};

// %g keeps six significant digits and drops trailing zeros, so 12.50 is written as "12.5" and
// 1234567 as "1.23457e+06". Expected journal lines have to be spelled the same way.
std::string Number(PMReal value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

class ToyGlobalProvider final : public CServiceProvider {
public:
  explicit ToyGlobalProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kGlobalTextAdornmentService; }
};

// Reads the line as the untagged-text shading does.
class ToyGlobalAdornment final : public CPMUnknown<IGlobalTextAdornment> {
public:
  explicit ToyGlobalAdornment(IPMUnknown* boss) : CPMUnknown(boss) {}
  int32 GetPriority() const override { return -1073741824; }
  // With an empty set the adornment is active on each frame.
  bool16 IsActive(const IPMUnknown* frame) override {
    return InactiveFrames().count(::hs::GetUIDRef(frame).GetUID()) ? kFalse : kTrue;
  }
  void Draw(GraphicsData* graphics, int32 flags, IComposedLine* line, IPMUnknown*, IGlyphRun* run) override {
    InterfacePtr<IComposedLineOwner> owner(line->QueryOwner());
    InterfacePtr<IComposedLineGeometry> geometry(owner, IID_ICOMPOSEDLINEGEOMETRY);
    const PMLineSeg seg = geometry->GetLineSeg();
    PMReal width = run->GetWidth(0);
    const int32 count = run->GetGlyphCount();
    // A run ending in glyph -1 has that glyph's entry taken off the width. The entry is 16.16
    // fixed point: 655360 stands for 10, so a width of 100 becomes 90. The count test keeps an
    // empty run from reading index -1.
    if (count > 0 && run->GetGlyphIDs()[count - 1] == -1) {
      width -= static_cast<int32>(run->GetXPositions()[count - 1]) * (1.0 / 65536.0);
    }
    Journal::Write("toy-adornment", "global " + std::to_string(line->GetTextIndex()) + " " + std::to_string(line->GetCharCount()) +
                               " x " + Number(line->GetXPosition()) + " seg " + Number(seg.Top()) + " " +
                               Number(seg.Bottom()) + " " + Number(seg.DeltaY()) + " width " + Number(width) +
                               " flags " + ToHex(static_cast<uint32>(flags)));
    IGraphicsPort* port = graphics->port;
    port->SetRGBColor(0.6, 0.6, 1);
    port->SetOpacity(0.5, kTrue);
    // The rectangle starts at the bottom edge and its height is signed: with Top -8 and Bottom 2
    // it starts at 2 with height -10 and so reaches back to -8.
    port->FillRect(line->GetXPosition(), seg.Bottom(), width, seg.Top() - seg.Bottom());
  }
};

// Notes the run it draws, read from the run object.
template <int Marker>
class ToyAttributeAdornment final : public CPMUnknown<ITextAdornment> {
public:
  explicit ToyAttributeAdornment(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Marker 0 is the tag and any other value the marker; the same test picks the journal word and
  // the shape in Draw.
  int32 GetPriority() const override { return Marker ? kMarkerAdornmentPriority : kTagAdornmentPriority; }
  void Draw(GraphicsData* graphics, int32 flags, IComposedLine* line, IPMUnknown*, IGlyphRun* run, IPMUnknown*) override {
    InterfacePtr<IAdornedRun> adorned(run, IID_IADORNEDRUN);
    InterfacePtr<ILineSegment> seg(run, IID_ILINESEGMENT);
    // The run's position counts from the start of its line, so a line at 36 and a run at 24.5 give
    // 60.5.
    const PMReal x = line->GetXPosition() + adorned->GetXPosition();
    Journal::Write("toy-adornment", std::string(Marker ? "marker" : "tag") + " line " + std::to_string(line->GetLineIndex()) +
                               " run " + std::to_string(adorned->GetTextIndex()) + " " +
                               std::to_string(adorned->GetCharCount()) + " x " + Number(x) + " seg " +
                               Number(seg->GetTop()) + " " + Number(seg->GetBottom()) + " flags " +
                               ToHex(static_cast<uint32>(flags)));
    IGraphicsPort* port = graphics->port;
    // Keeps the colour, opacity, line width and font set below from reaching whatever is drawn
    // next; each path has to end at GRestore.
    port->GSave();
    port->SetRGBColor(1, 0, 0);
    port->SetOpacity(1, kTrue);
    if (Marker) {
      // A stroked bar and the letter "M" after it.
      port->SetLineWidth(2);
      port->NewPath(2);
      // A stroke of width 2 centred on x + 1 covers x to x + 2, the same strip the tag's bar
      // fills. The letter starts at x + 3, one unit clear of it.
      port->MoveTo(x + 1, seg->GetBottom());
      port->LineTo(x + 1, seg->GetTop());
      port->StrokePath();
      port->SelectFont("Arial", 10);
      port->ShowText(x + 3, seg->GetBottom() - 2, 1, u"M", 1, 0, 0);
    } else {
      // A filled bar.
      port->NewPath(4);
      // Four corners, matching the 4 given to NewPath; ClosePath adds the last edge.
      port->MoveTo(x, seg->GetTop());
      port->LineTo(x + 2, seg->GetTop());
      port->LineTo(x + 2, seg->GetBottom());
      port->LineTo(x, seg->GetBottom());
      port->ClosePath();
      port->FillPath();
    }
    port->GRestore();
  }
};

HS_REGISTER_IMPLEMENTATION(ToyGlobalProvider, kToyGlobalProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyGlobalAdornment, kToyGlobalAdornmentImpl);
HS_REGISTER_IMPLEMENTATION(ToyAttributeAdornment<0>, kToyTagAdornmentImpl);
HS_REGISTER_IMPLEMENTATION(ToyAttributeAdornment<1>, kToyMarkerAdornmentImpl);

}  // namespace

// The set is created on first use and lives until the process ends, so entries would carry over
// from one plug-in object to the next if the constructor did not clear them.
std::set<UID>& InactiveFrames() {
  static std::set<UID> frames;
  return frames;
}

// plugin_ receives the address of resources_ before the body fills it, so the tables are complete
// only once the constructor returns, and they last only as long as this object.
AdornmentTestPlugIn::AdornmentTestPlugIn() : plugin_(&resources_) {
  InactiveFrames().clear();
  resources_.id = PluginID(0x7E2800);
  resources_.name = "adornment-test";
  resources_.bosses = {
      {kToyGlobalAdornmentClass,
       {{IID_IK2SERVICEPROVIDER, kToyGlobalProviderImpl}, {IID_IGLOBALTEXTADORNMENT, kToyGlobalAdornmentImpl}}},
      {kTagAdornmentClass, {{IID_ITEXTADORNMENT, kToyTagAdornmentImpl}}},
      {kMarkerAdornmentClass, {{IID_ITEXTADORNMENT, kToyMarkerAdornmentImpl}}},
  };
  // Names the boss that carries ToyGlobalProvider. The tag and marker bosses have no provider and
  // are reached by their class IDs instead.
  resources_.serviceProviders = {{kToyGlobalAdornmentClass}};
}

}  // namespace uiservicestest
