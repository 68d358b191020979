#pragma once
// The event service between the host and its HTML extensions.

#include "host/events/EventIDs.h"
#include "host/objects/IPMUnknown.h"

#include <string>

namespace hs {

struct HtmlExtensionEvent {
  std::string type;
  std::string scope;
  std::string appId;
  std::string extensionId;
  std::string data;
};

// Receives the events of the types it was added for.
class HtmlExtensionEventListener {
public:
  virtual ~HtmlExtensionEventListener() = default;
  virtual void OnEvent(const HtmlExtensionEvent& event) = 0;
};

// On the session. DispatchEvent may be called from any thread: the event is queued and delivered
// on the main thread at the host's next dispatch, to the listeners added for its type at that
// time (each once, in the order added). Listeners are added and removed on the main thread; the
// service does not own them.
class IHtmlExtensionEvents : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHTMLEXTENSIONEVENTS;

  virtual void DispatchEvent(const HtmlExtensionEvent& event) = 0;
  virtual void AddEventListener(const std::string& type, HtmlExtensionEventListener* listener) = 0;
  virtual void RemoveEventListener(const std::string& type, HtmlExtensionEventListener* listener) = 0;
};

}  // namespace hs
