/*
 * Passes key events straight through a list of handlers, and holds HTML-extension events in a
 * queue until DeliverQueued runs. The handler list owns a reference to each handler, while
 * listeners are plain pointers that are looked up again just before each call. Only the queue is
 * under the mutex, so other threads may post events, but the two lists have no lock. Plug-in code
 * is entered through CallPlugIn, and both delivery paths work on copies because that code may
 * change the lists.
 */
#include "host/events/HostEvents.h"
#include "host/events/EventLoop.h"

#include "host/events/IEventHandler.h"
#include "host/journal/Journal.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"

#include <algorithm>

namespace hs {

namespace {

const char* KeyKindName(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::kKeyDown: return "KeyDown";
    case KeyEventKind::kKeyCmd: return "KeyCmd";
    case KeyEventKind::kKeyUp: return "KeyUp";
  }
  // Reached only by a value outside the named kinds, as each of those returns above.
  return "key";
}

}  // namespace

HostEvents::~HostEvents() { Clear(); }

void HostEvents::AddHandler(IEventHandler* handler) {
  // A second add is ignored, so a handler has one entry and one reference, and keeps its first
  // place in the asking order.
  if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
  handler->AddRef();
  handlers_.push_back(handler);
  Journal::Write("event", "handler added (" + std::to_string(handlers_.size()) + ")");
}

void HostEvents::RemoveHandler(IEventHandler* handler) {
  auto found = std::find(handlers_.begin(), handlers_.end(), handler);
  if (found == handlers_.end()) return;
  handlers_.erase(found);
  Journal::Write("event", "handler removed (" + std::to_string(handlers_.size()) + ")");
  // Released last because this may destroy the handler; by then no entry points to it.
  handler->Release();
}

bool HostEvents::Dispatch(const KeyEvent& event) {
  const std::string what = std::string(KeyKindName(event.kind)) + " " + ToHex(static_cast<uint32>(event.key));
  // A handler may add or remove handlers while it runs: ask a held copy.
  std::vector<IEventHandler*> handlers(handlers_.rbegin(), handlers_.rend());
  // The copy needs references of its own: a handler removed during this event loses the list's
  // reference but is still in the copy, and may still be asked. A handler added meanwhile is first
  // asked for the next event.
  for (IEventHandler* handler : handlers) handler->AddRef();
  bool consumed = false;
  for (std::size_t i = 0; i < handlers.size() && !consumed; ++i) {
    IEventHandler* handler = handlers[i];
    CallPlugIn(std::string("IEventHandler::") + KeyKindName(event.kind), [&] {
      switch (event.kind) {
        case KeyEventKind::kKeyDown: consumed = handler->KeyDown(event) != kFalse; break;
        case KeyEventKind::kKeyCmd: consumed = handler->KeyCmd(event) != kFalse; break;
        case KeyEventKind::kKeyUp: consumed = handler->KeyUp(event) != kFalse; break;
      }
    });
    // The copy runs newest first, so size minus i is the position in order of adding: with three
    // handlers, the newest (i = 0) is reported as handler 3.
    if (consumed) Journal::Write("event", what + ": consumed by handler " + std::to_string(handlers.size() - i));
  }
  for (IEventHandler* handler : handlers) handler->Release();
  if (!consumed) Journal::Write("event", what + ": passed to the host default");
  return consumed;
}

void HostEvents::QueueHtmlEvent(HtmlExtensionEvent event) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(event));
  }
  // Delivered by the next dispatch, which a sleeping loop is woken for.
  WakeMainLoop();
}

void HostEvents::AddHtmlListener(const std::string& type, HtmlExtensionEventListener* listener) {
  MainThread::Check("IHtmlExtensionEvents::AddEventListener");
  if (!listener) return;
  const std::pair<std::string, HtmlExtensionEventListener*> entry(type, listener);
  if (std::find(listeners_.begin(), listeners_.end(), entry) == listeners_.end()) listeners_.push_back(entry);
}

void HostEvents::RemoveHtmlListener(const std::string& type, HtmlExtensionEventListener* listener) {
  MainThread::Check("IHtmlExtensionEvents::RemoveEventListener");
  std::erase(listeners_, std::pair<std::string, HtmlExtensionEventListener*>(type, listener));
}

void HostEvents::DeliverQueued() {
  std::vector<HtmlExtensionEvent> events;
  {
    std::lock_guard lock(queueMutex_);
    // Taking the whole queue lets go of the lock before any listener runs, so a listener can queue
    // an event without deadlock; that event waits for the next call.
    events.swap(queue_);
  }
  for (const HtmlExtensionEvent& event : events) {
    // A listener may remove listeners while it runs: deliver only to those still added.
    std::vector<HtmlExtensionEventListener*> targets;
    // Targets are collected afresh for each event, so a listener added while one event is
    // delivered can receive the next one in the same batch.
    for (const auto& [type, listener] : listeners_) {
      if (type == event.type) targets.push_back(listener);
    }
    Journal::Write("event", "html \"" + event.type + "\" to " + std::to_string(targets.size()) + " listener(s)");
    for (HtmlExtensionEventListener* listener : targets) {
      const std::pair<std::string, HtmlExtensionEventListener*> entry(event.type, listener);
      if (std::find(listeners_.begin(), listeners_.end(), entry) == listeners_.end()) continue;
      CallPlugIn("HtmlExtensionEventListener::OnEvent", [&] { listener->OnEvent(event); });
    }
  }
}

void HostEvents::Clear() {
  std::vector<IEventHandler*> handlers;
  // Emptied before the releases, so a handler that calls RemoveHandler while being released finds
  // no entry and is not released twice.
  handlers.swap(handlers_);
  for (IEventHandler* handler : handlers) handler->Release();
  listeners_.clear();
  std::lock_guard lock(queueMutex_);
  queue_.clear();
}

// Skips any queue and returns after the handlers have run; false means either that none consumed
// the key or that no host runs.
bool HostEvents::InjectKey(KeyEventKind kind, int32 key, uint32 modifiers) {
  HostEvents* events = Running();
  return events && events->Dispatch(KeyEvent{kind, key, modifiers});
}

namespace {
HostEvents* gRunningHostEvents = nullptr;
}  // namespace

HostEvents* HostEvents::Running() { return gRunningHostEvents; }

void HostEvents::SetRunning(HostEvents* running) { gRunningHostEvents = running; }

}  // namespace hs
