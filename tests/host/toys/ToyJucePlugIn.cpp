// A toy user-interface plug-in with the widget toolkit: it shares the host's main thread the way
// the real one does (the platform pump, a one-tick toolkit timer calling the host's nested
// dispatch), and hosts a toolkit component in a host palette (the view finds the palette's attach
// window, sizes the component from its client rectangle and the interface scale, and adds it to
// the desktop under that window).
//
// Journal lines "toy: ..." tell the tests what happened. Environment switches:
// ZEL_TOY_JUCE_MODAL=<ms> (the idle task's second run holds the thread in a toolkit modal loop of
// at least that length, which also lasts until the idle task has been called twice inside it;
// ZEL_TOY_JUCE_EVENT_MODAL=<ms> does the same from a toolkit message),
// ZEL_TOY_JUCE_SNAPSHOT=<file> (each resize writes a snapshot of the component as PNG),
// ZEL_TOY_X_ERROR=1 (Load asks for a property of a window that does not exist on a connection of
// its own, as a toolkit asking about a fresh dialog does without a window manager: an X error that
// the host's handler must take).

#include "ToyViewSteps.h"

#include "host/framework/CIdleTask.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/DVControlView.h"
#include "host/panels/IPaletteServices.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PalettePanelView.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/services/IStartupShutdownService.h"
#include "host/session/IApplication.h"
#include "host/session/IInterfaceScalingPrefs.h"
#include "host/session/ISession.h"
#include "host/views/RectText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace hs;

constexpr ClassID kJucePanelClass{0x7E0401};
constexpr ClassID kJuceViewClass{0x7E0402};
constexpr ClassID kJuceStartupClass{0x7E0403};
constexpr ImplementationID kJucePanelViewImpl{0x7E0411};
constexpr ImplementationID kJuceViewImpl{0x7E0412};
constexpr ImplementationID kJuceIdleTaskImpl{0x7E0413};
constexpr ImplementationID kJuceStartupImpl{0x7E0414};
constexpr PMIID kJuceIdleTaskIID{0x7E0421};
// The colour the toy component paints.
constexpr juce::uint32 kToyColour = 0xFF2080C0;

void Note(const std::string& text) { Journal::Write("toy", text); }

int EnvNumber(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

std::string MessageThreadText() {
  return juce::MessageManager::getInstance()->isThisTheMessageThread() ? "yes" : "no";
}

// Calls of the idle task (busy or not), on the main thread.
int idleCalls = 0;

// Holds the thread in a toolkit loop for the milliseconds given, as a modal loop does, and on until
// the idle task has been called twice inside it (a busy machine may run the loop's passes late;
// a host that never calls it ends the loop after a minute); a stop signal ends it at once, as the
// host's stop ends a toolkit's modal loops.
void ToolkitModalLoop(const char* from, int milliseconds) {
  Note(std::string("modal loop from ") + from);
  const int callsBefore = idleCalls;
  const juce::uint32 start = juce::Time::getMillisecondCounter();
  juce::MessageManager* messages = juce::MessageManager::getInstance();
  messages->runDispatchLoopUntil(milliseconds);
  while (idleCalls - callsBefore < 2 && !HostStopSignalled() && juce::Time::getMillisecondCounter() - start < 60000)
    messages->runDispatchLoopUntil(10);
  Note(std::string("modal loop ended from ") + from);
}

// The toolkit's timer: one tick, calling the host's nested dispatch.
class ToolkitTimer final : public juce::Timer {
public:
  void timerCallback() override { DispatchFromToolkit(); }
};

class ToyComponent final : public juce::Component {
public:
  ToyComponent() { setOpaque(true); }
  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(kToyColour)); }
  // The size hook: the input unchanged.
  void ConstrainSize(int& width, int& height) {}
};

float UIScale() {
  InterfacePtr<IInterfaceScalingPrefs> prefs(Host::Get()->GetWorkspaceRef(), IID_IINTERFACESCALINGPREFS);
  return prefs ? 1.0f + 0.25f * static_cast<float>(prefs->GetScaling()) : 1.0f;
}

void SetBoundsFrom(juce::Component& component, const PMRect& client) {
  const float scale = UIScale();
  const int width = static_cast<int>(static_cast<float>(client.right - client.left) / scale);
  const int height = static_cast<int>(static_cast<float>(client.bottom - client.top) / scale);
  component.setBounds(static_cast<int>(client.left), static_cast<int>(client.top), width, height);
  Note("bounds " + std::to_string(width) + " x " + std::to_string(height));
}

class JuceView final : public DVControlView {
public:
  explicit JuceView(IPMUnknown* boss) : DVControlView(boss) {}
  ~JuceView() override { component_.reset(); }

  ToyComponent* GetComponent() {
    if (!component_) component_ = std::make_unique<ToyComponent>();
    return component_.get();
  }

  void SetFrame(const PMRect& frame, bool16 invalidate) override {
    DVControlView::SetFrame(frame, invalidate);
    ToyComponent* component = GetComponent();
    juce::ComponentPeer* peer = component->getPeer();
    if (!peer) return;
    const uint64 parent = NativeParent(reinterpret_cast<uint64>(peer->getNativeHandle()));
    PMRect client;
    if (!parent || !NativeClientRect(parent, client)) return;
    SetBoundsFrom(*component, client);
    if (const char* file = std::getenv("ZEL_TOY_JUCE_SNAPSHOT"); file && *file) {
      const juce::Image image = component->createComponentSnapshot(component->getLocalBounds());
      juce::File target(file);
      target.deleteFile();
      juce::FileOutputStream stream(target);
      if (stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream)) Note("snapshot written");
    }
  }

  void ConstrainSize(PMReal& width, PMReal& height) override {
    if (!component_) return;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    component_->ConstrainSize(w, h);
    width = w;
    height = h;
  }

  void WindowChanged() override {
    DVControlView::WindowChanged();
    InterfacePtr<IPMUnknown> parent(QueryParentFor(IID_IPARENTWINDOW));
    if (!parent) {
      if (component_) {
        component_->removeFromDesktop();
        component_.reset();
        Note("detached");
      }
      attached_ = nullptr;
      return;
    }
    if (parent.get() == attached_) return;
    const toy::PaletteWindows windows = toy::FindPaletteWindows(this);
    if (!windows.palette) {
      Note("no native window");
      return;
    }
    const uint64 attach = windows.attach;
    if (!attach) return;
    ToyComponent* component = GetComponent();
    if (IsVisible(kFalse)) component->setVisible(true);
    PMRect client;
    if (NativeClientRect(attach, client)) {
      juce::Desktop::getInstance().setGlobalScaleFactor(UIScale());
      SetBoundsFrom(*component, client);
    }
    component->addToDesktop(0, reinterpret_cast<void*>(attach));
    attached_ = parent.get();
    Note("attached");
  }

private:
  std::unique_ptr<ToyComponent> component_;
  const IPMUnknown* attached_ = nullptr;
};

using JucePanelView = toy::FirstChildPanelView;

class JuceIdleTask final : public CIdleTask {
public:
  explicit JuceIdleTask(IPMUnknown* boss) : CIdleTask(boss) {}

  uint32 RunTask(uint32, IdleTimer*) override {
    ++idleCalls;
    if (busy_) {
      Note("idle busy");
      return kNextEventCycle;
    }
    busy_ = true;
    ++runs_;
    Note("idle " + std::to_string(runs_) + " message thread " + MessageThreadText());
    if (runs_ == 2) {
      if (const int ms = EnvNumber("ZEL_TOY_JUCE_MODAL")) ToolkitModalLoop("idle task", ms);
      if (const int ms = EnvNumber("ZEL_TOY_JUCE_EVENT_MODAL"))
        juce::MessageManager::callAsync([ms] { ToolkitModalLoop("toolkit event", ms); });
    }
    busy_ = false;
    return kNextEventCycle;
  }
  const char* TaskName() override { return "toy toolkit idle task"; }

private:
  bool busy_ = false;
  int runs_ = 0;
};

class JuceStartup final : public CPMUnknown<IStartupShutdownService> {
public:
  explicit JuceStartup(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Startup() override {
    InterfacePtr<IIdleTask> task(GetExecutionContextSession(), kJuceIdleTaskIID);
    if (task) task->InstallTask(0);
  }
  void Shutdown() override {
    InterfacePtr<IIdleTask> task(GetExecutionContextSession(), kJuceIdleTaskIID);
    if (task) task->UninstallTask();
    Note("Shutdown");
  }
};

HS_REGISTER_IMPLEMENTATION(JuceView, kJuceViewImpl);
HS_REGISTER_IMPLEMENTATION(JucePanelView, kJucePanelViewImpl);
HS_REGISTER_IMPLEMENTATION(JuceIdleTask, kJuceIdleTaskImpl);
HS_REGISTER_IMPLEMENTATION(JuceStartup, kJuceStartupImpl);

const PlugInResources& Resources() {
  static const PlugInResources resources = [] {
    PlugInResources r;
    r.id = PluginID(0x7E0400);
    r.name = "toy-juce";
    r.bosses = {
        {kJucePanelClass, {{IID_ICONTROLVIEW, kJucePanelViewImpl}, {IID_IPANELCONTROLDATA, kPanelControlDataImpl}}},
        {kJuceViewClass, {{IID_ICONTROLVIEW, kJuceViewImpl}}},
        {kJuceStartupClass,
         {{IID_IK2SERVICEPROVIDER, kStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWN, kJuceStartupImpl}}},
    };
    r.addIns = {{kSessionBoss, {{kJuceIdleTaskIID, kJuceIdleTaskImpl}}}};
    r.serviceProviders = {{kJuceStartupClass}};
    r.panels = {{"Toy Toolkit Palette",
                 {kJucePanelClass, WidgetID(0x7E0431), {0, 0, 200, 100}, {{kJuceViewClass, WidgetID(0x7E0432), {0, 0, 200, 100}, {}}}}}};
    return r;
  }();
  return resources;
}

// An X error outside the host's calls: XGetWindowProperty on a window that does not exist.
void ProvokeXError() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    Note("no display for the X error");
    return;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, static_cast<Window>(0x7FFFFF01), XInternAtom(display, "WM_STATE", False), 0, 1, False,
                     AnyPropertyType, &type, &format, &items, &after, &data);
  if (data) XFree(data);
  XSync(display, False);
  XCloseDisplay(display);
  Note("X error provoked, still running");
}

class ToyJucePlugIn final : public PlugIn {
public:
  ToyJucePlugIn() : PlugIn(&Resources()) {}

  bool16 Load(ISession*) override {
    if (EnvNumber("ZEL_TOY_X_ERROR")) ProvokeXError();
    juce::initialiseJuce_GUI();
    // The thread that creates the message manager is the toolkit's message thread: the host's.
    juce::MessageManager::getInstance();
    SetPlatformPump([](uint32 milliseconds) {
      juce::MessageManager::getInstance()->runDispatchLoopUntil(static_cast<int>(milliseconds));
    });
    timer_ = std::make_unique<ToolkitTimer>();
    timer_->startTimer(5);
    Note("Load message thread " + MessageThreadText());
    juce::MessageManager::callAsync([] { Note("posted message ran, message thread " + MessageThreadText()); });
    return kTrue;
  }

  bool16 Unload() override {
    if (timer_) timer_->stopTimer();
    timer_.reset();
    SetPlatformPump({});
    juce::shutdownJuce_GUI();
    Note("Unload");
    return kTrue;
  }

private:
  std::unique_ptr<ToolkitTimer> timer_;
};

ToyJucePlugIn gPlugIn;

}  // namespace

HS_PLUGIN_EXPORT hs::IPlugIn* GetPlugIn() { return &gPlugIn; }
