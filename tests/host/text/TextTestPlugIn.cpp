#include "TextTestPlugIn.h"

#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/commands/data/IUIDData.h"
#include "host/commands/data/IUIDListData.h"
#include "host/framework/CResponder.h"
#include "host/framework/CServiceProvider.h"
#include "host/text/CTextCommandPostProcess.h"
#include "host/text/CTextCommandPreProcess.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/PasteData.h"
#include "host/services/ISignalMgr.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/notify/ISubject.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/streams/IPMStream.h"
#include "host/text/IAttrReport.h"
#include "host/text/IDrawingStyle.h"

#include <stdexcept>
#include <utility>

namespace texttest {

namespace {

constexpr ImplementationID kTestTagImpl{0x7E9D01};
constexpr ImplementationID kStoryObserverImpl{0x7E9D02};
constexpr ImplementationID kStorySignalResponderImpl{0x7E9D03};
constexpr ImplementationID kStorySignalProviderImpl{0x7E9D04};
constexpr ImplementationID kTestReportImpl{0x7E9D05};
constexpr ImplementationID kPreProcessImpl{0x7E9D06};
constexpr ImplementationID kPostProcessImpl{0x7E9D07};
constexpr ImplementationID kPreProcessProviderImpl{0x7E9D08};
constexpr ImplementationID kPostProcessProviderImpl{0x7E9D09};
constexpr ImplementationID kTestSnapshotImpl{0x7E9D22};
constexpr ClassID kStorySignalResponderBoss{0x7E9D10};
constexpr ClassID kPreProcessBoss{0x7E9D11};
constexpr ClassID kPostProcessBoss{0x7E9D12};

template <std::uint32_t Service>
class HookProvider final : public CServiceProvider {
public:
  explicit HookProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return ServiceID(Service); }
};

void Record(const std::string& text) {
  if (Hooks().record) Journal::Write("hook", text);
}

std::string Quoted(const std::shared_ptr<WideString>& text) {
  return "\"" + (text ? PMString(text->GetWString()).GetUTF8String() : std::string()) + "\"";
}

class PreProcess final : public CTextCommandPreProcess {
public:
  explicit PreProcess(IPMUnknown* boss) : CTextCommandPreProcess(boss) {}
  bool16 DeletePreProcess(ITextModel* model, int32& start, int32& length) override {
    HookScript& script = Hooks();
    script.maxDepth = std::max(script.maxDepth, ++script.depth);
    Record("pre delete " + std::to_string(start) + " " + std::to_string(length) + " depth " + std::to_string(script.depth));
    if (script.nestedDelete) {
      script.nestedDelete = false;
      InterfacePtr<ITextModelCmds> commands(model, IID_ITEXTMODELCMDS);
      InterfacePtr<ICommand> inner(commands->DeleteCmd(0, 1));
      if (CmdUtils::ProcessCommand(inner) == kSuccess && start > 0) --start;
    }
    if (!script.refuseDelete) return kFalse;
    length = 0;
    return kTrue;
  }
  std::shared_ptr<WideString> InsertPreProcess(ITextModel*, int32 start, const std::shared_ptr<WideString>& text,
                                               ILanguage*) override {
    Record("pre insert " + std::to_string(start) + " " + Quoted(text));
    if (!Hooks().insertText) return text;
    return std::make_shared<WideString>(PMString(*Hooks().insertText).GetWString());
  }
  std::shared_ptr<WideString> ReplacePreProcess(ITextModel*, int32& start, int32& length,
                                                const std::shared_ptr<WideString>& text, ILanguage*) override {
    Record("pre replace " + std::to_string(start) + " " + std::to_string(length) + " " + Quoted(text));
    if (!Hooks().replaceText) return text;
    return std::make_shared<WideString>(PMString(*Hooks().replaceText).GetWString());
  }
  void PastePreProcess(ITextModel*, int32 start, const PasteData* data) override {
    Record("pre paste " + std::to_string(start) + " " + std::to_string(data ? data->Length() : -1));
  }
  void BeginCommand(ICommand*) override { Record("pre begin"); }
  void EndCommand(ICommand*) override { Record("pre end"); }
};

class PostProcess final : public CTextCommandPostProcess {
public:
  explicit PostProcess(IPMUnknown* boss) : CTextCommandPostProcess(boss) {}
  void InsertPostProcess(ITextModel*, int32 position, const std::shared_ptr<WideString>& text, ILanguage*) override {
    Record("post insert " + std::to_string(position) + " " + Quoted(text));
  }
  void ReplacePostProcess(ITextModel*, const std::shared_ptr<const std::vector<SingleReplacement>>& list) override {
    std::string text = "post replace";
    for (const SingleReplacement& r : *list) {
      text += " {" + std::to_string(r.start) + ", " + std::to_string(r.replacedLength) + ", " + std::to_string(r.newLength) + "}";
    }
    Record(text);
  }
  void DeletePostProcess(ITextModel*, int32 start, int32 length) override {
    Record("post delete " + std::to_string(start) + " " + std::to_string(length) + " depth " + std::to_string(Hooks().depth));
    --Hooks().depth;
  }
  void PastePostProcess(ITextModel* model, int32 position, const PasteData*, int32 count) override {
    InterfacePtr<IHostCopyUtils> copier(UtilsBoss::QueryUtils<IHostCopyUtils>());
    Hooks().pasteHolds.push_back(copier && copier->IsHostHold(hs::GetDataBase(model)));
    Record("post paste " + std::to_string(position) + " count " + std::to_string(count));
  }
  void BeginCommand(ICommand*) override { Record("post begin"); }
  void EndCommand(ICommand*) override { Record("post end"); }
};

class StorySignalProvider final : public CServiceProvider {
public:
  explicit StorySignalProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kStoryCreatedSignal; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.insert(ids.end(), {kStoryCreatedSignal, kStoriesDeletedSignal}); }
};

// Journals "test: 0x203 story <uid>" and "test: 0x21B stories [<uid>, ...]".
class StorySignalResponder final : public CResponder {
public:
  explicit StorySignalResponder(IPMUnknown* boss) : CResponder(boss) {}
  void Respond(ISignalMgr* signal) override {
    if (InterfacePtr<IUIDData> created{signal, IID_ISTORYSIGNALUIDDATA})
      Journal::Write("test", ToHex(signal->GetSignal()) + " story " + std::to_string(created->GetUID()));
    if (InterfacePtr<IUIDListData> deleted{signal, IID_ISTORYSIGNALUIDLISTDATA}) {
      std::string text = ToHex(signal->GetSignal()) + " stories [";
      for (int32 i = 0; i < deleted->GetRef()->Length(); ++i) text += (i ? ", " : "") + std::to_string(deleted->GetRef()->At(i));
      Journal::Write("test", text + "]");
    }
  }
};

class TestTag final : public CPMUnknown<ITestTag> {
public:
  explicit TestTag(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const std::string& name, int32 value) override {
    name_ = PMString(name);
    value_ = value;
  }
  std::string GetName() const override { return name_.GetUTF8String(); }
  int32 GetValue() const override { return value_; }
  bool IsEqual(const ITestTag* other) const override { return other && other->GetValue() == value_; }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    stream->XferInt32(value_);
  }

private:
  PMString name_;
  int32 value_ = 0;
};

class TestReport final : public CPMUnknown<IAttrReport> {
public:
  explicit TestReport(IPMUnknown* boss) : CPMUnknown(boss) {}
  int32 Answer3() const override {
    Journal::Write("test", "report " + ToHex(GetClass(this)) + " answers");
    return 0;
  }
  int32 Answer4() const override { return 1; }
  int32 Answer5() const override { return 0; }
  int32 Answer6() const override { return 0; }
  int32 Answer7() const override { return 2; }
  void AddAdornment(IPMUnknown*, IDrawingStyle* drawingStyle) override {
    if (!drawingStyle) return;
    const bool tag = GetClass(this) == kTagAttrBoss;
    InterfacePtr<ITestTag> data(this, tag ? kTagDataIID : kInsPointDataIID);
    if (!data) return;
    if (data->GetValue() == kThrowingTagValue) throw std::runtime_error("report failed");
    if (data->GetValue() > 0) drawingStyle->AddAdornment(GetClass(this), tag ? kTagAdornmentBoss : kInsPointAdornmentBoss, 0);
  }
  void AppendDescription(PMString& description) override { description.Append(std::string_view("tag")); }
  int32 Answer11() const override { return 1; }
  int32 Answer12() const override { return 0; }
};

InterfacePtr<ICommandHistory> History() {
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TestTag, kTestTagImpl);
HS_REGISTER_IMPLEMENTATION(TestReport, kTestReportImpl);
HS_REGISTER_IMPLEMENTATION(StoryObserver, kStoryObserverImpl);
HS_REGISTER_IMPLEMENTATION(StorySignalProvider, kStorySignalProviderImpl);
HS_REGISTER_IMPLEMENTATION(StorySignalResponder, kStorySignalResponderImpl);
HS_REGISTER_IMPLEMENTATION(PreProcess, kPreProcessImpl);
HS_REGISTER_IMPLEMENTATION(PostProcess, kPostProcessImpl);
using PreProcessProvider = HookProvider<kTextCommandPreProcessService.Get()>;
using PostProcessProvider = HookProvider<kTextCommandPostProcessService.Get()>;
HS_REGISTER_IMPLEMENTATION(PreProcessProvider, kPreProcessProviderImpl);
HS_REGISTER_IMPLEMENTATION(PostProcessProvider, kPostProcessProviderImpl);

class TestSnapshot final : public CPMUnknown<ITestSnapshot> {
public:
  explicit TestSnapshot(IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetPending(int32 index) override { pending_ = index; }
  void Commit() override {
    if (pending_ == 0) return;
    PreDirty();
    index_ = std::exchange(pending_, 0);
  }
  int32 GetIndex() const override { return index_; }
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(index_); }

private:
  int32 pending_ = 0;
  int32 index_ = 0;
};
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TestSnapshot, kTestSnapshotImpl);

// The test owned item's bosses (OwnedItemPlugIn.cpp).
void AddOwnedItemBosses(PlugInResources& resources);

HookScript& Hooks() {
  static HookScript script;
  return script;
}

std::string ObjectsOf(IDataBase& db) {
  const std::string dump = Dump(db);
  return dump.substr(dump.find('\n') + 1);
}

void StoryObserver::Update(ClassID change, ISubject*, ProtocolID protocol, void*) {
  Journal::Write("test", "Update " + ToHex(protocol) + " change " + ToHex(change));
  if (!Hooks().commitSnapshots) return;
  if (InterfacePtr<ITestSnapshot> snapshot{this, kSnapshotIID}) snapshot->Commit();
}

void StoryObserver::LazyUpdate(ISubject*, ProtocolID protocol, const LazyNotificationData*) {
  Journal::Write("test", "LazyUpdate " + ToHex(protocol));
}

TextFixture::TextFixture() : resources_(doctest::Resources()), plugin_(&resources_) {
  resources_.bosses.push_back({kTagAttrBoss, {{kTagDataIID, kTestTagImpl}, {IID_IATTRREPORT, kTestReportImpl}}});
  resources_.bosses.push_back({kInsPointAttrBoss, {{kInsPointDataIID, kTestTagImpl}, {IID_IATTRREPORT, kTestReportImpl}}});
  resources_.addIns.push_back({kTextStoryBoss, {{kStoryObserverIID, kStoryObserverImpl}}});
  resources_.bosses.push_back({kStorySignalResponderBoss,
                               {{IID_IK2SERVICEPROVIDER, kStorySignalProviderImpl}, {IID_IRESPONDER, kStorySignalResponderImpl}}});
  resources_.serviceProviders.push_back({kStorySignalResponderBoss});
  resources_.bosses.push_back(
      {kPreProcessBoss, {{IID_IK2SERVICEPROVIDER, kPreProcessProviderImpl}, {IID_ITEXTCOMMANDPREPROCESS, kPreProcessImpl}}});
  resources_.bosses.push_back(
      {kPostProcessBoss, {{IID_IK2SERVICEPROVIDER, kPostProcessProviderImpl}, {IID_ITEXTCOMMANDPOSTPROCESS, kPostProcessImpl}}});
  resources_.serviceProviders.push_back({kPreProcessBoss});
  resources_.serviceProviders.push_back({kPostProcessBoss});
  resources_.addIns.push_back({kTextStoryBoss, {{kSnapshotIID, kTestSnapshotImpl}}});
  resources_.bosses.push_back({kHiddenTextBoss, {{kTagDataIID, kTestTagImpl}}});
  Hooks() = HookScript();
  AddOwnedItemBosses(resources_);
  OwnedItems() = OwnedItemScript();
  host_.LoadPlugIn(&plugin_);
}

TextFixture::~TextFixture() = default;

bool TextFixture::Undo(IDataBase* db) { return History()->Undo(db); }
bool TextFixture::Redo(IDataBase* db) { return History()->Redo(db); }

InterfacePtr<IPMUnknown> TextFixture::Tag(const std::string& name, int32 value, ClassID tagClass) {
  const PMIID iid = tagClass == kTagAttrBoss ? kTagDataIID : kInsPointDataIID;
  InterfacePtr<ITestTag> tag(static_cast<ITestTag*>(CreateObject(tagClass, iid)));
  if (!tag) return {};
  tag->Set(name, value);
  return InterfacePtr<IPMUnknown>(tag, IID_IBOSS);
}

void TextFixture::ObserveStory(const UIDRef& story) {
  InterfacePtr<ISubject> subject(story, IID_ISUBJECT);
  InterfacePtr<IObserver> observer(story, kStoryObserverIID);
  subject->AttachObserver(observer, IID_ITEXTMODEL_STORY, kStoryObserverIID, ISubject::kBothAttachments);
}

}  // namespace texttest
