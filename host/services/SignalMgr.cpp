/*
 * Holds the data interfaces of one signal and delivers the signal to its responders. AddData fills
 * the map, Send hands the signal to each responder, and QueryInterface lets a responder fetch the
 * data by interface ID.
 */
#include "host/services/SignalMgr.h"

#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"
#include "host/services/IResponder.h"
#include "host/services/ServiceRegistry.h"

namespace hs {

SignalMgr::~SignalMgr() {
  for (auto& [iid, data] : data_) data->Release();
}

IPMUnknown* SignalMgr::QueryInterface(PMIID iid) const {
  if (iid == IID_ISIGNALMGR) {
    AddRef();
    return const_cast<SignalMgr*>(this);
  }
  auto it = data_.find(iid);
  if (it == data_.end()) return nullptr;
  // The stored object answers for itself, so it must support the ID it was added under.
  return it->second->QueryInterface(iid);
}

void SignalMgr::Release() const {
  if (--refCount_ == 0) delete this;
}

void SignalMgr::AddData(PMIID iid, IPMUnknown* data) {
  if (!data) return;
  // Taken before the old entry is released, so re-adding the same object cannot drop its last
  // reference.
  data->AddRef();
  if (auto it = data_.find(iid); it != data_.end()) it->second->Release();
  data_[iid] = data;
}

int32 SignalMgr::Send(SignalMgr& signal) {
  MainThread::Check("SignalMgr::Send");
  int32 called = 0;
  for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(signal.GetSignal())) {
    InterfacePtr<IResponder> responder(provider, IID_IRESPONDER);
    // Providers without a responder interface are neither journaled nor counted.
    if (!responder) continue;
    Journal::Write("signal", ToHex(signal.GetSignal()) + " to " + ToHex(GetClass(provider)));
    CallPlugIn("IResponder::Respond", [&] { responder->Respond(&signal); });
    ++called;
  }
  return called;
}

}  // namespace hs
