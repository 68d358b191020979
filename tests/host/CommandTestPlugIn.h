#pragma once
// An in-process plug-in for the command, undo and notification tests.
//
// A document class whose root carries a subject and a persistent counter; a command that sets the
// counter from its int data (a negative value makes it set the global error instead) and then
// broadcasts a lazy change carrying CounterLazyData; an outer command that processes a set command
// inside its Do; a command whose Do throws std::bad_cast; a test observer that journals what it receives ("test: ...") and can refuse.

#include "host/commands/ICommand.h"
#include "host/database/DataBase.h"
#include "host/journal/Journal.h"
#include "host/framework/CObserver.h"
#include "host/framework/PlugIn.h"
#include "host/notify/ISubject.h"
#include "host/notify/LazyNotificationData.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/TestHost.h"

#include <memory>
#include <string>

namespace cmdtest {

using namespace hs;

inline constexpr ClassID kDocClass{0x7E5001};
inline constexpr PMIID kCounterIID{0x7E5002};
inline constexpr ClassID kSetCounterCmd{0x7E5003};
inline constexpr ClassID kOuterCmd{0x7E5004};
inline constexpr ClassID kObserverClass{0x7E5005};
inline constexpr ProtocolID kLazyProtocol{0x7E5007};
inline constexpr PMIID kOtherObserverIID{0x7E5008};
inline constexpr ClassID kThrowingCmd{0x7E5009};

class ICounter : public IPMUnknown {
public:
  virtual void Set(int32 value) = 0;
  virtual int32 Get() const = 0;
};

// Journals every notification ("test: <name> Update ..." / "LazyUpdate ..."); can refuse.
class TestObserver final : public CObserver {
public:
  explicit TestObserver(IPMUnknown* boss) : CObserver(boss) {}

  void Update(ClassID change, ISubject* subject, ProtocolID protocol, void* changedBy) override;
  void LazyUpdate(ISubject* subject, ProtocolID protocol, const LazyNotificationData* data) override;

  // Sets (1, message) as the global error when a command notification reports this state.
  void FailAtState(int32 state, const char* message) {
    failState_ = state;
    failMessage_ = message;
  }
  void FailInLazyUpdate(const char* message) { lazyFailMessage_ = message; }
  void SetName(const std::string& name) { name_ = name; }
  int32 LastLazyState() const { return lastState_; }
  const LazyNotificationData* LastLazyData() const { return lastData_; }

  static TestObserver* Of(IObserver* observer) { return static_cast<TestObserver*>(observer); }

private:
  std::string name_;
  int32 failState_ = -1;
  std::string failMessage_;
  std::string lazyFailMessage_;
  int32 lastState_ = -1;
  const LazyNotificationData* lastData_ = nullptr;
};

// The state machine of command data: 0 made, 1 done, 2 undone, 3 redone; the copy hook moves it.
struct CounterCommandRecord {
  int32 state = 0;
  int32 copies = 0;
};

class CounterLazyData final : public LazyNotificationData {
public:
  explicit CounterLazyData(std::shared_ptr<CounterCommandRecord> record) : record_(std::move(record)) {}
  LazyNotificationData* CreateDeliveryCopy(bool16 isUndo) override;
  int32 State() const { return record_->state; }

private:
  std::shared_ptr<CounterCommandRecord> record_;
};

// The most recent record made by a set command.
std::shared_ptr<CounterCommandRecord> LastRecord();

PlugInResources Resources();

// A host with the plug-in loaded and a document whose root counts.
class Fixture {
public:
  Fixture();
  ~Fixture();

  DataBase& Doc() { return *doc_; }
  UIDRef DocRef() { return UIDRef(doc_.get(), doc_->GetRootUID()); }
  int32 Counter();
  InterfacePtr<ISubject> DocSubject() { return InterfacePtr<ISubject>(DocRef(), IID_ISUBJECT); }
  // A new observer boss, named for the journal.
  InterfacePtr<IObserver> NewObserver(const std::string& name);
  // A set command on the document with the value.
  InterfacePtr<ICommand> SetCommand(int32 value);
  ErrorCode Set(int32 value);
  std::vector<std::string> TestEvents() { return host_.GetJournal().Texts("test"); }
  TestHost& Host() { return host_; }

private:
  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
  std::unique_ptr<DataBase> doc_;
};

}  // namespace cmdtest
