/*
 * Supplies the link tests with a plug-in that journals link signals, with writers for small
 * raster, PDF and EPS files, and with a helper that places a file in a document. The plug-in is
 * one boss: its provider half names the signals it wants, and its responder half writes a journal
 * line when one arrives. The fixture loads it on top of the plug-ins of its base and shuts the
 * host down before the plug-in's own data goes away. Placing runs from file to URI, resource,
 * place gun and finally page item, inside one command sequence.
 */
#include "LinksTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IUIDData.h"
#include "host/commands/data/IUIDListData.h"
#include "host/database/IDataBase.h"
#include "host/framework/CResponder.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/links/IImportResourceCmdData.h"
#include "host/links/ILinkManager.h"
#include "host/links/IPlaceBehavior.h"
#include "host/links/IPlaceGun.h"
#include "host/links/IPlaceInFrameCmdData.h"
#include "host/links/IURIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/services/ISignalMgr.h"

#include <Magick++.h>

#include <fstream>

namespace linkstest {

namespace {

// The boss and its two implementations are tied together by these IDs: LinkResources names them,
// and the registrations at the end of the namespace supply the classes behind them.
constexpr ClassID kLinkResponderBoss{0x7E9B10};
constexpr ImplementationID kLinkResponderImpl{0x7E9B11};
constexpr ImplementationID kLinkResponderProviderImpl{0x7E9B12};

class LinkSignalProvider final : public CServiceProvider {
public:
  explicit LinkSignalProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kFirstLinkSignal; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override {
    // Both ends of the range are included, so one responder hears every link signal from the first
    // to the last. With HasMultipleIDs returning true, the single ID above is just the first of
    // them.
    for (uint32 id = kFirstLinkSignal.Get(); id <= kLastLinkSignal.Get(); ++id) ids.push_back(ServiceID(id));
  }
};

class LinkSignalResponder final : public CResponder {
public:
  explicit LinkSignalResponder(IPMUnknown* boss) : CResponder(boss) {}
  void Respond(ISignalMgr* signal) override {
    InterfacePtr<IUIDListData> data(signal, IID_ILINKSIGNALDATA);
    // A signal may come without the data interface or with a null list, and both are journalled as
    // "none". With a list holding link 12 the line ends in "links [12]".
    const std::string links = data && data->GetRef() ? layouttest::ItemsText(*data->GetRef()) : "none";
    Journal::Write("test", "link-signal " + ToHex(signal->GetSignal()) + " links " + links);
  }
};

PlugInResources LinkResources() {
  PlugInResources r;
  r.id = PluginID(0x7E9B00);
  r.name = "links test";
  r.bosses = {{kLinkResponderBoss, {{IID_IK2SERVICEPROVIDER, kLinkResponderProviderImpl}, {IID_IRESPONDER, kLinkResponderImpl}}}};
  // Listing the boss as a service provider is what makes the host ask it for its service IDs; the
  // boss definition alone only says which interfaces it has.
  r.serviceProviders = {{kLinkResponderBoss}};
  return r;
}

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkSignalResponder, kLinkResponderImpl);
HS_REGISTER_IMPLEMENTATION(LinkSignalProvider, kLinkResponderProviderImpl);

// The plug-in is given the address of the resources, so the resources have to be constructed
// before it. The base class is already complete here, so the host is ready to load another
// plug-in.
LinksFixture::LinksFixture() : linkResources_(LinkResources()), linkPlugin_(&linkResources_) {
  Host().LoadPlugIn(&linkPlugin_);
}

// The host unloads its plug-ins when it shuts down: that happens here, while the links plug-in
// (a member of this class, gone before the base's host) still exists.
LinksFixture::~LinksFixture() { Host()->ShutDown(); }

// Writes a plain red image. The optional steps build on one another: the transparent pixel is set
// before the colour conversion, so a CMYK file with alpha has it converted along with the rest.
std::filesystem::path LinksFixture::WriteRaster(const std::string& name, const std::string& coder, int32 width,
                                                int32 height, double dpi, bool alpha, bool cmyk) const {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(height)), Magick::Color("red"));
  if (alpha) {
    image.matte(true);
    image.pixelColor(0, 0, Magick::Color(0, 0, MaxRGB, MaxRGB));  // blue, fully transparent
  }
  // A dpi of zero or less leaves the resolution unset. Fractions are cut off by the cast, so 72.5
  // is written as 72.
  if (dpi > 0) {
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(static_cast<unsigned>(dpi), static_cast<unsigned>(dpi)));
  }
  if (cmyk) image.colorSpace(Magick::CMYKColorspace);
  const std::filesystem::path file = Path(name);
  image.magick(coder);
  // The coder prefix, as in "PNG:" before the path, fixes the format whatever extension the name
  // has.
  image.write(coder + ":" + file.string());
  return file;
}

// Writes the least that describes one empty page: a catalog, a page tree and a page whose MediaBox
// gives the size. For 200 by 100 the box reads "[0 0 200 100]". There is no cross-reference table,
// so a reader has to find the objects by scanning the text.
std::filesystem::path LinksFixture::WritePdf(const std::string& name, int32 width, int32 height) const {
  const std::string box = "[0 0 " + std::to_string(width) + " " + std::to_string(height) + "]";
  const std::string text = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox " + box + " >> endobj\n"
                           "trailer << /Root 1 0 R >>\n%%EOF\n";
  return WriteBytes(name, std::vector<uchar>(text.begin(), text.end()));
}

// The bounding box starts at 10 20 and not at the origin, so the size is the difference of the
// corners. For 100 by 50 it reads "10 20 110 70", and code that took the upper corner as the size
// would get 110 by 70.
std::filesystem::path LinksFixture::WriteEps(const std::string& name, int32 width, int32 height) const {
  const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 " + std::to_string(10 + width) + " " +
                           std::to_string(20 + height) + "\n%%EndComments\n(marker) run\nshowpage\n";
  return WriteBytes(name, std::vector<uchar>(text.begin(), text.end()));
}

std::filesystem::path LinksFixture::WriteBytes(const std::string& name, const std::vector<uchar>& bytes) const {
  const std::filesystem::path file = Path(name);
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read as soon as the path is returned. Binary mode keeps line ends as they are.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Places into the frame if one is given, otherwise under the parent with at least two points. With
// neither, the file is imported and then dropped from the place gun. The result has a valid uid
// only when placing succeeded.
LinksFixture::Placed LinksFixture::Place(IDataBase* db, const std::filesystem::path& file, UID frame, UID parent,
                                         const std::vector<PMPoint>& points) {
  Placed placed;
  const UIDRef document(db, db->GetRootUID());
  // An error left from earlier would otherwise be reported as the error of this placement.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  // The steps sit in a lambda so that an early return skips only the remaining steps, and the
  // sequence begun above is still ended.
  [&] {
    InterfacePtr<ILinkManager> manager(document, IID_ILINKMANAGER);
    URI uri;
    InterfacePtr<IURIUtils>(UtilsBoss::QueryUtils<IURIUtils>())->IDFileToURI(IDFile(file), uri);
    const UID resource = manager->GetResourceForURI(uri, 0x101, kTrue);
    if (resource == kInvalidUID) return;
    // The resource's state is brought up to date from the file before the import uses it.
    manager->RefreshResourceState(resource, kTrue);
    InterfacePtr<ICommand> import(CmdUtils::CreateCommand(kImportResourceCmdBoss));
    InterfacePtr<IImportResourceCmdData>(import, IID_IIMPORTRESOURCECMDDATA)->Set(db, resource, 0, frame, kTrue, kTrue);
    if (CmdUtils::ProcessCommand(import) != kSuccess) return;
    InterfacePtr<IPlaceGun> gun(document, IID_IPLACEGUN);
    // The import leaves its outcome in two places: the loaded item in the document's place gun and
    // this flag on the command, which the place command takes over.
    const bool16 flag = InterfacePtr<IBoolData>(import, IID_IBOOLDATA)->Get();
    if (frame != kInvalidUID) {
      InterfacePtr<ICommand> place(CmdUtils::CreateCommand(kPlaceInFrameCmdBoss));
      InterfacePtr<IPlaceInFrameCmdData>(place, IID_IPLACEINFRAMECMDDATA)->Set(db, frame, gun->GetLoadedItem(), flag);
      if (CmdUtils::ProcessCommand(place) == kSuccess) placed.uid = place->GetItemList()->At(0);
    } else if (parent != kInvalidUID && points.size() >= 2) {
      InterfacePtr<IPlaceBehavior> item(UIDRef(db, gun->GetLoadedItem()), IID_IPLACEBEHAVIOR);
      InterfacePtr<IPlaceBehavior> into(UIDRef(db, parent), IID_IPLACEBEHAVIOR);
      UIDList made;
      if (item->ProcessPlace(into, points, &made) == kSuccess && !made.IsEmpty()) placed.uid = made.At(0);
    }
    // An item that was not placed is still in the gun. It is cleared here so that the next call
    // does not start with it.
    if (gun->IsLoaded()) {
      InterfacePtr<ICommand> clear(CmdUtils::CreateCommand(kClearPlaceGunCmdBoss));
      InterfacePtr<IUIDData>(clear, IID_IUIDDATA)->Set(document);
      CmdUtils::ProcessCommand(clear);
    }
  }();
  // The text is copied before the reset. The error code is cleared once so that the sequence ends
  // without a pending error, and again afterwards so that the caller starts with none.
  placed.error = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  CmdUtils::EndCommandSequence(sequence);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  return placed;
}

// Reads the whole file without translating line ends. A file that cannot be opened gives an empty
// vector and no error.
std::vector<uchar> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uchar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace linkstest
