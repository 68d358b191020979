#include "host/objects/UtilsBoss.h"

#include "host/runtime/Host.h"
#include "host/base/MainThread.h"

namespace hs {

IPMUnknown* UtilsBoss::QueryUtils(PMIID iid) {
  MainThread::Check("UtilsBoss::QueryUtils");
  Host* host = Host::Get();
  IPMUnknown* utils = host ? host->GetUtilsBoss() : nullptr;
  return utils ? utils->QueryInterface(iid) : nullptr;
}

}  // namespace hs
