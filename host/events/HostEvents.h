#pragma once
// The host's side of key events and HTML-extension events.

#include "host/events/IHtmlExtensionEvents.h"
#include "host/events/KeyEvent.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace hs {

class IEventHandler;

// Key events go to the added handlers, most recently added first, until one consumes the event;
// an event no handler consumes goes to the host's default. Journaled ("event"): the event and who
// took it. HTML-extension events are queued and delivered by DeliverQueued (each dispatch).
class HostEvents {
public:
  // The running host's key and event dispatch (owned by its user interface), or null while no host runs; the host sets it for its lifetime.
  static HostEvents* Running();
  static void SetRunning(HostEvents* running);

  HostEvents() = default;
  ~HostEvents();
  HostEvents(const HostEvents&) = delete;
  HostEvents& operator=(const HostEvents&) = delete;

  void AddHandler(IEventHandler* handler);
  void RemoveHandler(IEventHandler* handler);
  // True when a handler consumed the event.
  bool Dispatch(const KeyEvent& event);

  void QueueHtmlEvent(HtmlExtensionEvent event);
  void AddHtmlListener(const std::string& type, HtmlExtensionEventListener* listener);
  void RemoveHtmlListener(const std::string& type, HtmlExtensionEventListener* listener);
  // Delivers the events queued before the call.
  void DeliverQueued();

  // Releases the handlers and forgets the listeners and the queue (the session is closing).
  void Clear();

  // Test API on the running host: a key event as the user would type it (true: consumed).
  static bool InjectKey(KeyEventKind kind, int32 key, uint32 modifiers = 0);

private:
  std::vector<IEventHandler*> handlers_;
  std::vector<std::pair<std::string, HtmlExtensionEventListener*>> listeners_;
  std::mutex queueMutex_;
  std::vector<HtmlExtensionEvent> queue_;
};

}  // namespace hs
