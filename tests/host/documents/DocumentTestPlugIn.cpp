/*
 * Implements the objects that the tests attach to the host's documents and the fixture that loads
 * them. The registrations tie each class to an implementation number, and Resources lists which
 * boss carries which of those numbers. The fixture's constructor loads the plug-in before a test
 * makes a document, so new pages, stories, spreads and documents get the added interfaces. From
 * then on the host calls the responder, the observer and the converter, which report through
 * "test" entries in the journal. The responder switches are shared by the whole process and reset
 * for each fixture, so a test sets them after constructing it.
 */
#include "DocumentTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/ISysFileData.h"
#include "host/documents/IDocument.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/documents/utils/IDocumentCommands.h"
#include "host/documents/conversion/CConversionProvider.h"
#include "host/framework/CDatabaseObserver.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/CResponder.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/services/ISignalMgr.h"
#include "host/streams/IPMStream.h"

#include <cstring>

namespace doctest {

namespace {

// Each number appears both in a registration and in Resources; the two places must agree, or the
// boss would name an implementation that is not registered.
constexpr ImplementationID kDbObserverImpl{0x7E9105};
constexpr ImplementationID kResponderImpl{0x7E9106};
constexpr ImplementationID kResponderProviderImpl{0x7E9107};
constexpr ImplementationID kConverterImpl{0x7E9108};
constexpr ClassID kResponderBoss{0x7E9010};
constexpr ClassID kConverterBoss{0x7E9011};

void Event(const std::string& text) { Journal::Write("test", text); }

// One class serves both pages and stories, registered under two implementation numbers. The stored
// bytes are the whole record, header included, so writing needs no extra framing.
class Blob final : public CPMUnknown<IBlob> {
public:
  explicit Blob(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetData(const std::vector<uchar>& bytes) override {
    // PreDirty comes before the assignment, so the host is told of the change while the old bytes
    // are still in place.
    PreDirty();
    data_ = bytes;
  }
  std::vector<uchar> GetData() const override { return data_; }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      if (!data_.empty()) stream->XferByte(data_.data(), static_cast<int32>(data_.size()));
      return;
    }
    uchar header[8];
    // An empty blob writes nothing, so finding fewer than 8 bytes is a normal case and not an
    // error.
    if (stream->XferByte(header, 8) < 8) return;
    data_.clear();
    int32 length = 0;
    // The length sits in bytes 4 to 7 and is copied in the machine's own byte order. For the
    // record 1 0 0 0 1 0 0 0 3 it is 1 on a little-endian machine, and the data ends up 9 bytes
    // long.
    std::memcpy(&length, header + 4, 4);
    // A zero or negative length leaves the blob empty, without even its header.
    if (length <= 0) return;
    data_.assign(header, header + 8);
    data_.resize(8 + static_cast<std::size_t>(length));
    stream->XferByte(data_.data() + 8, length);
  }

private:
  std::vector<uchar> data_;
};

class AnnotLayer final : public CPMUnknown<IAnnotLayer> {
public:
  explicit AnnotLayer(IPMUnknown* boss) : CPMUnknown(boss) {}

  void AddShape(int32 shape) override {
    PreDirty();
    shapes_.push_back(shape);
  }
  std::vector<int32> GetShapes() const override { return shapes_; }

  // Version 1, the byte count N, then N bytes: the shape count and the shapes.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    // The same transfer calls serve both directions: writing sends these values, reading
    // overwrites them. The byte count covers the shape count and the shapes, so three shapes give
    // 4 + 12 = 16.
    int32 version = 1;
    int32 count = static_cast<int32>(shapes_.size());
    int32 bytes = 4 + 4 * count;
    stream->XferInt32(version);
    stream->XferInt32(bytes);
    if (stream->IsWriting()) {
      stream->XferInt32(count);
      for (int32& shape : shapes_) stream->XferInt32(shape);
      return;
    }
    // The check stands before the clearing, so a stream that is already bad, or a length too short
    // for the shape count, leaves the present shapes alone.
    if (stream->GetStreamState() != kStreamStateGood || bytes < 4) return;
    PreDirty();  // the layer clears itself, as a loader that rebuilds its state does
    shapes_.clear();
    stream->XferInt32(count);
    // The stream state is tested in every round, so a count larger than the data does not keep the
    // loop running after the stream has failed.
    for (int32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      int32 shape = 0;
      stream->XferInt32(shape);
      // AddShape calls PreDirty again, so loading three shapes calls it four times in all, once
      // for the clearing and once for each shape.
      AddShape(shape);
    }
  }

private:
  std::vector<int32> shapes_;
};

class TransientData final : public CPMUnknown<ITransientData> {
public:
  explicit TransientData(IPMUnknown* boss) : CPMUnknown(boss) {}
  // There is no PreDirty here, because the value is not part of the stored data; the class is
  // registered without persistence.
  void Set(int32 value) override { value_ = value; }
  int32 Get() const override { return value_; }

private:
  int32 value_ = 0;
};

class DbObserver final : public CDatabaseObserver {
public:
  explicit DbObserver(IPMUnknown* boss) : CDatabaseObserver(boss) {}
  void ObjectCreated(IDataBase*, UID uid, ClassID boss) override {
    Event("ObjectCreated uid " + std::to_string(uid) + " class " + ToHex(boss));
  }
  int32 GetNotificationLevel() const override { return 2; }
};

// Save-as has only its "before" signal in the list, since its end is announced by the after-save
// signal.
const ServiceID kDocumentSignals[] = {kAfterNewDocSignal,         kBeforeOpenDocSignal,     kAfterOpenDocSignal,
                                      kBeforeSaveDocSignal,       kAfterSaveDocSignal,      kBeforeSaveAsDocSignal,
                                      kBeforeSaveACopyDocSignal,  kAfterSaveACopyDocSignal, kBeforeCloseDocSignal,
                                      kAfterCloseDocSignal};

// A single provider answers for all the document signals. HasMultipleIDs returns true to point the
// host to the full list, while GetServiceID can give just the first.
class DocSignalProvider final : public CServiceProvider {
public:
  explicit DocSignalProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kDocumentSignals[0]; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.insert(ids.end(), std::begin(kDocumentSignals), std::end(kDocumentSignals)); }
};

// Only the last part of the path is used, so the expected texts do not depend on the temporary
// folder.
std::string NameOf(const IDFile& file) { return file.IsEmpty() ? "none" : file.GetPath().filename().string(); }

// Journals "<signal> doc <uid|null> <alive|gone> file <name> [target <name>] open <count>".
class DocSignalResponder final : public CResponder {
public:
  explicit DocSignalResponder(IPMUnknown* boss) : CResponder(boss) {}

  void Respond(ISignalMgr* signal) override {
    InterfacePtr<IDocumentSignalData> data(signal, IID_IDOCUMENTSIGNALDATA);
    const UIDRef document = data->GetDocument();
    std::string text = ToHex(signal->GetSignal()) + " doc ";
    text += document.IsNull() ? "null" : std::to_string(document.GetUID());
    // The document counts as alive if its IDocument interface can still be obtained from the
    // reference. The null case is handled first, because no document exists before an open or
    // after a close.
    if (!document.IsNull()) text += InterfacePtr<IDocument>(document, IID_IDOCUMENT) ? " alive" : " gone";
    text += " file " + NameOf(data->GetFile());
    if (IPMUnknown* target = data->GetTargetData())
      text += " target " + NameOf(InterfacePtr<ISysFileData>(target, IID_ISYSFILEDATA)->GetSysFile());
    text += " open " + std::to_string(Host::Get()->GetDocuments().GetCount());
    Event(text);
    // The entry is journaled before the save-as is scheduled, so the text shows the state the
    // signal arrived in.
    if (signal->GetSignal() == kAfterOpenDocSignal && !Switches().saveAsAfterOpen.IsEmpty()) ScheduleSaveAs(document);
  }

private:
  static void ScheduleSaveAs(const UIDRef& document) {
    InterfacePtr<IDocumentCommands> commands(UtilsBoss::QueryUtils<IDocumentCommands>());
    InterfacePtr<ICommand> saveAs(commands->CreateSaveAsCommand());
    saveAs->SetItemList(UIDList(document));
    InterfacePtr<ISysFileData>(saveAs, IID_ISYSFILEDATA)->Set(Switches().saveAsAfterOpen);
    // Clearing the switch makes this a one-time action: a later open in the same test schedules
    // nothing. It must follow the line above, which still reads the file name.
    Switches().saveAsAfterOpen = IDFile();
    // The command is scheduled and not processed at once, so it runs from the main loop after the
    // open has finished.
    CmdUtils::ScheduleCommand(saveAs, 1);
  }
};

class Converter final : public CConversionProvider {
public:
  explicit Converter(IPMUnknown* boss) : CConversionProvider(boss, PluginID(0x7E9000)) {}
  int32 CountConversions() const override { return 1; }
  // Index 0 is the only valid one, in step with the count of 1. Any other index returns false and
  // leaves both versions as they were.
  bool16 GetNthConversion(int32 n, ConversionVersion* from, ConversionVersion* to) const override {
    if (n != 0) return kFalse;
    *from = {5, 1};
    *to = {5, 2};
    return kTrue;
  }
  // The question is journaled before the answer, so a test can see that an implementation was
  // considered even when nothing is done to it.
  ConversionStatus ShouldConvertImplementation(ImplementationID impl, int32) const override {
    Event("asked about " + ToHex(impl));
    return impl == kPageBlobImpl ? kMustRemove : kNothingToConvert;
  }
};

}  // namespace

// Builds the layout that Blob reads back: a tag of 1 in byte 0, the payload length from byte 4 and
// the payload from byte 8. Record({3}) gives the 9 bytes 1 0 0 0 1 0 0 0 3. Only the lowest length
// byte is filled in, so payloads must stay below 256 bytes.
std::vector<uchar> Record(const std::vector<uchar>& payload) {
  std::vector<uchar> bytes(8 + payload.size());
  bytes[0] = 1;
  bytes[4] = static_cast<uchar>(payload.size());
  std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
  return bytes;
}

// The object is created on the first call and then lives until the process ends, which is why each
// fixture has to reset it.
ResponderSwitches& Switches() {
  static ResponderSwitches switches;
  return switches;
}

// Only the blobs and the annotation layer use the persistent form, which goes with their ReadWrite
// methods; the others keep nothing in the file.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(Blob, kPageBlobImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(Blob, kStoryBlobImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(AnnotLayer, kAnnotImpl);
HS_REGISTER_IMPLEMENTATION(TransientData, kTransientImpl);
HS_REGISTER_IMPLEMENTATION(DbObserver, kDbObserverImpl);
HS_REGISTER_IMPLEMENTATION(DocSignalResponder, kResponderImpl);
HS_REGISTER_IMPLEMENTATION(DocSignalProvider, kResponderProviderImpl);
HS_REGISTER_IMPLEMENTATION(Converter, kConverterImpl);

PlugInResources Resources() {
  PlugInResources r;
  r.id = PluginID(0x7E9000);
  r.bosses = {
      {kResponderBoss, {{IID_IK2SERVICEPROVIDER, kResponderProviderImpl}, {IID_IRESPONDER, kResponderImpl}}},
      {kConverterBoss, {{IID_IK2SERVICEPROVIDER, kConversionServiceProviderImpl}, {IID_ICONVERSIONPROVIDER, kConverterImpl}}},
  };
  // These entries extend bosses that the host already has, whereas the list above defines two new
  // ones.
  r.addIns = {
      {kPageBoss, {{kPageBlobIID, kPageBlobImpl}}},
      {kTextStoryBoss, {{kStoryBlobIID, kStoryBlobImpl}}},
      {kSpreadBoss, {{kAnnotIID, kAnnotImpl}}},
      {kDocBoss, {{kTransientIID, kTransientImpl}, {kDbObserverIID, kDbObserverImpl}}},
  };
  // Both new bosses are also listed as service providers, which is how the host finds the
  // responder and the converter.
  r.serviceProviders = {{kResponderBoss}, {kConverterBoss}};
  return r;
}

// The members are built in the order of their declaration: the resources, the plug-in that points
// to them, then the host. They are destroyed in reverse, so the host goes while the plug-in and
// its resources still exist.
DocumentFixture::DocumentFixture() : resources_(Resources()), plugin_(&resources_) {
  Switches() = ResponderSwitches();
  host_.LoadPlugIn(&plugin_);
}

DocumentFixture::~DocumentFixture() = default;

void DocumentFixture::ClearJournal() { host_.GetJournal().Clear(); }

}  // namespace doctest
