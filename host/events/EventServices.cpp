// The application's event dispatcher and the session's HTML-extension event service: both pass
// to the host's events.

#include "host/events/HostEvents.h"
#include "host/events/IEventDispatcher.h"
#include "host/events/IHtmlExtensionEvents.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Looked up again on every call, so neither service below keeps a pointer that would go stale when
// the host sets or clears its running events.
HostEvents* RunningEvents() { return HostEvents::Running(); }

class EventDispatcher final : public CPMUnknown<IEventDispatcher> {
public:
  explicit EventDispatcher(IPMUnknown* boss) : CPMUnknown(boss) {}

  // With no running host the call does nothing and takes no reference on the handler; the caller
  // is not told.
  void AddEventHandler(IEventHandler* handler) override {
    if (HostEvents* events = RunningEvents()) events->AddHandler(handler);
  }
  void RemoveEventHandler(IEventHandler* handler) override {
    if (HostEvents* events = RunningEvents()) events->RemoveHandler(handler);
  }
};

class HtmlExtensionEvents final : public CPMUnknown<IHtmlExtensionEvents> {
public:
  explicit HtmlExtensionEvents(IPMUnknown* boss) : CPMUnknown(boss) {}

  // QueueHtmlEvent takes its event by value, so the queue gets its own copy and the caller's
  // object may go as soon as this returns.
  void DispatchEvent(const HtmlExtensionEvent& event) override {
    if (HostEvents* events = RunningEvents()) events->QueueHtmlEvent(event);
  }
  void AddEventListener(const std::string& type, HtmlExtensionEventListener* listener) override {
    if (HostEvents* events = RunningEvents()) events->AddHtmlListener(type, listener);
  }
  // Type and listener are matched together, so a listener added for two types stays added for the
  // other one.
  void RemoveEventListener(const std::string& type, HtmlExtensionEventListener* listener) override {
    if (HostEvents* events = RunningEvents()) events->RemoveHtmlListener(type, listener);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(EventDispatcher, kEventDispatcherImpl);
HS_REGISTER_IMPLEMENTATION(HtmlExtensionEvents, kHtmlExtensionEventsImpl);

}  // namespace hs
