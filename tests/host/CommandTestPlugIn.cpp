/*
 * Implements commands and an observer that write what happens to them into the "test" journal,
 * where Fixture::TestEvents reads it back. Fixture loads the plug-in, creates the document root
 * and prepares commands aimed at it. A set command takes its number from its int data, stores it
 * in the root's counter and then announces the change with data tied to a shared record. That
 * record is also kept in gLastRecord, so a test can follow its state after the command is gone.
 */
#include "CommandTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/framework/CObserver.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/IPMStream.h"

#include <typeinfo>

namespace cmdtest {

namespace {

// Each id ties a class registered below to the interfaces listed in Resources, so both places must
// use the same one.
constexpr ImplementationID kCounterImpl{0x7E5101};
constexpr ImplementationID kSetCounterImpl{0x7E5102};
constexpr ImplementationID kOuterImpl{0x7E5103};
constexpr ImplementationID kObserverImpl{0x7E5104};
constexpr ImplementationID kThrowingImpl{0x7E5105};

// Null until the first DoNotify and replaced by each later one. It outlives the fixture, so a test
// should run a set command before reading it.
std::shared_ptr<CounterCommandRecord> gLastRecord;

void Event(const std::string& text) { Journal::Write("test", text); }

class Counter final : public CPMUnknown<ICounter> {
public:
  explicit Counter(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(int32 value) override {
    // PreDirty is called while value_ still holds the old number; the rollback scenarios depend on
    // getting that number back.
    PreDirty();
    value_ = value;
  }
  int32 Get() const override { return value_; }
  // One transfer serves both loading and saving, as the stream decides the direction.
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(value_); }

private:
  int32 value_ = 0;
};

class SetCounterCommand final : public Command {
public:
  explicit SetCounterCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IIntData> value(this, IID_IINTDATA);
    // Written before the check, so a refused value still leaves its "Do -1" line.
    Event("Do " + std::to_string(value->Get()));
    if (value->Get() < 0) {
      PMString message("negative value");
      ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
      return;
    }
    InterfacePtr<ICounter> counter(GetTarget(), kCounterIID);
    counter->Set(value->Get());
  }

  void DoNotify() override {
    Event("DoNotify");
    InterfacePtr<ISubject> subject(GetTarget(), IID_ISUBJECT);
    // Every execution gets a fresh record starting at state 0, shared between gLastRecord and the
    // lazy data.
    gLastRecord = std::make_shared<CounterCommandRecord>();
    subject->ModelChange(kSetCounterCmd, kLazyProtocol, this, new CounterLazyData(gLastRecord));
  }

  PMString* CreateName() override { return new PMString("0x7e5000kSetCounterKey"); }
};

class OuterCommand final : public Command {
public:
  explicit OuterCommand(IPMUnknown* boss) : Command(boss) {}
  void Do() override {
    Event("Do outer");
    InterfacePtr<ICommand> inner(CmdUtils::CreateCommand(kSetCounterCmd));
    // The inner command takes over the outer one's items and so changes the same document's
    // counter.
    inner->SetItemList(*GetItemList());
    InterfacePtr<IIntData>(inner, IID_IINTDATA)->Set(7);
    CmdUtils::ProcessCommand(inner);
  }
};

class ThrowingCommand final : public Command {
public:
  explicit ThrowingCommand(IPMUnknown* boss) : Command(boss) {}
  void Do() override { throw std::bad_cast(); }
};

}  // namespace

void TestObserver::Update(ClassID change, ISubject*, ProtocolID protocol, void* changedBy) {
  std::string text = name_ + " Update " + ToHex(protocol) + " change " + ToHex(change);
  // The cast from void* is valid only under this protocol, where changedBy is the command.
  if (protocol == IID_ICOMMANDMGR) {
    auto* command = static_cast<ICommand*>(changedBy);
    text += " state " + std::to_string(command->GetCommandState());
    if (command->GetCommandState() == failState_) {
      PMString message(failMessage_);
      ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
    }
  }
  // Written even when the observer has just refused, so the refused state is the last line of its
  // scenario.
  Event(text);
}

void TestObserver::LazyUpdate(ISubject*, ProtocolID protocol, const LazyNotificationData* data) {
  lastData_ = data;
  auto* counterData = static_cast<const CounterLazyData*>(data);
  // Without data the state is reported as -1, which no record reaches.
  lastState_ = counterData ? counterData->State() : -1;
  Event(name_ + " LazyUpdate " + ToHex(protocol) + " state " + std::to_string(lastState_));
  if (!lazyFailMessage_.empty()) {
    PMString message(lazyFailMessage_);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
  }
}

LazyNotificationData* CounterLazyData::CreateDeliveryCopy(bool16 isUndo) {
  ++record_->copies;
  // The first copy always gives 1; later ones depend on the direction, so do, undo, redo runs 1,
  // 2, 3. All copies share the record, so State() on an older copy changes as well.
  record_->state = record_->state == 0 ? 1 : isUndo ? 2 : 3;
  return new CounterLazyData(record_);
}

std::shared_ptr<CounterCommandRecord> LastRecord() { return gLastRecord; }

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Counter, kCounterImpl);
HS_REGISTER_IMPLEMENTATION(SetCounterCommand, kSetCounterImpl);
HS_REGISTER_IMPLEMENTATION(OuterCommand, kOuterImpl);
HS_REGISTER_IMPLEMENTATION(TestObserver, kObserverImpl);
HS_REGISTER_IMPLEMENTATION(ThrowingCommand, kThrowingImpl);

PlugInResources Resources() {
  PlugInResources r;
  r.id = PluginID(0x7E5000);
  r.strings = {{"0x7e5000kSetCounterKey", "Set counter"}};
  r.bosses = {
      {kDocClass, {{IID_ISUBJECT, kSubjectImpl}, {kCounterIID, kCounterImpl}}},
      {kSetCounterCmd, {{IID_ICOMMAND, kSetCounterImpl}, {IID_IINTDATA, kIntDataImpl}}},
      {kOuterCmd, {{IID_ICOMMAND, kOuterImpl}}},
      {kThrowingCmd, {{IID_ICOMMAND, kThrowingImpl}}},
      {kObserverClass, {{IID_IOBSERVER, kObserverImpl}, {kOtherObserverIID, kObserverImpl}}},
  };
  return r;
}

Fixture::Fixture() : resources_(Resources()), plugin_(&resources_) {
  // The plug-in must be loaded before CreateRoot, because it defines kDocClass.
  host_.LoadPlugIn(&plugin_);
  doc_ = std::make_unique<DataBase>(IDataBase::Kind::kDocument);
  doc_->CreateRoot(kDocClass);
}

// The document goes first, while the host and the plug-in behind its objects still exist.
Fixture::~Fixture() { doc_.reset(); }

int32 Fixture::Counter() { return InterfacePtr<ICounter>(DocRef(), kCounterIID)->Get(); }

InterfacePtr<IObserver> Fixture::NewObserver(const std::string& name) {
  InterfacePtr<IObserver> observer(static_cast<IObserver*>(CreateObject(kObserverClass, IID_IOBSERVER)));
  TestObserver::Of(observer)->SetName(name);
  return observer;
}

InterfacePtr<ICommand> Fixture::SetCommand(int32 value) {
  // The command is only prepared here, so tests can process, execute or schedule it.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCounterCmd));
  command->SetItemList(UIDList(DocRef()));
  InterfacePtr<IIntData>(command, IID_IINTDATA)->Set(value);
  return command;
}

ErrorCode Fixture::Set(int32 value) { return CmdUtils::ProcessCommand(SetCommand(value)); }

}  // namespace cmdtest
