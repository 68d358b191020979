#pragma once
// The host's signal manager and signal sending.

#include "host/base/HostIDs.h"
#include "host/services/ISignalMgr.h"

#include <map>

namespace hs {

// One signal: its ID, its database and its data interfaces (held references). Reference-counted;
// created with one reference for the sender.
class SignalMgr final : public ISignalMgr {
public:
  SignalMgr(ServiceID signal, IDataBase* db) : signal_(signal), db_(db) {}
  ~SignalMgr() override;
  SignalMgr(const SignalMgr&) = delete;
  SignalMgr& operator=(const SignalMgr&) = delete;

  IPMUnknown* QueryInterface(PMIID iid) const override;
  void AddRef() const override { ++refCount_; }
  void Release() const override;
  ServiceID GetSignal() const override { return signal_; }
  IDataBase* GetSignalDataBase() const override { return db_; }

  // Makes data answer iid; a reference to it is held.
  void AddData(PMIID iid, IPMUnknown* data);

  // Calls Respond of every responder registered for the signal, in provider order (each call
  // guarded and journaled). Returns how many responders were called.
  static int32 Send(SignalMgr& signal);

private:
  ServiceID signal_;
  IDataBase* db_;
  std::map<PMIID, IPMUnknown*> data_;
  mutable int32 refCount_ = 1;
};

}  // namespace hs
