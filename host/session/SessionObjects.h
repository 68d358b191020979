#pragma once
// The open session's objects, as the running host holds them.

#include "host/base/UIDRef.h"

namespace hs {

class IDataBase;
class IPMUnknown;
class ISession;

// What the session's own implementations and the layers beneath the host need of the session the
// running host has open: the session, its database and workspace, and the application, utilities
// and command-processor bosses. Each answer is null (an invalid reference) once the session is
// closed. The host is the one implementation; it sets itself for its lifetime.
class SessionObjects {
public:
  // The running host's session objects, or null while no host runs.
  static SessionObjects* Running();
  static void SetRunning(SessionObjects* running);

  virtual ISession* GetSession() const = 0;
  virtual IDataBase* GetSessionDataBase() const = 0;
  virtual UIDRef GetWorkspaceRef() const = 0;
  virtual IPMUnknown* GetApplicationBoss() const = 0;
  virtual IPMUnknown* GetUtilsBoss() const = 0;
  virtual IPMUnknown* GetCommandProcessorBoss() const = 0;

protected:
  ~SessionObjects() = default;
};

}  // namespace hs
