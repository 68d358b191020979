#pragma once
// The host session and the functions that reach it.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IActiveContext;
class IApplication;

// The session of the running host. Besides these, the session boss answers the plug-in list
// (0x10E), the document-open options (0xE0C), the interface colours (0x2203), the progress state
// (0x10B) and the idle tasks the plug-ins add to it.
class ISession : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISESSION;

  // The application, with a reference for the caller.
  virtual IApplication* QueryApplication() const = 0;
  // The session workspace (the root of the session database), with a reference for the caller.
  virtual IPMUnknown* QueryWorkspace() const = 0;
  // The command processor, which answers the command history (0x101A), with a reference.
  virtual IPMUnknown* QueryCommandProcessor() const = 0;
  // The active context (front document, selection); no reference added.
  virtual IActiveContext* GetActiveContext() const = 0;
};

// The session of the running host (null when none runs); no reference added.
ISession* GetExecutionContextSession();

// The session preference interface iid, which the session workspace carries, with a reference
// for the caller; null when absent.
IPMUnknown* QuerySessionPreferences(PMIID iid);

}  // namespace hs
