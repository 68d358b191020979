/*
 * Builds documents step by step through the host's own interfaces. The constructor opens a new
 * document, and most Add methods make an object in its database, fill it and attach it where it
 * belongs. They return UIDs that later calls take, so containers come before their content and
 * hyperlink sources and destinations before the hyperlink. WriteFile captures the document's
 * database, while WriteLibraryFile copies chosen items into a separate library database first.
 */
#include "host/testing/DocBuilder.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/database/DataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/IUsedFontList.h"
#include "host/hyperlinks/IAnchoredTextPosition.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkAnchorData.h"
#include "host/hyperlinks/IHyperlinkBookmark.h"
#include "host/hyperlinks/IHyperlinkDestination.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/hyperlinks/IPageItemHyperlinkSource.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/libraries/ILibraryMetadata.h"
#include "host/libraries/LibraryIDs.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/ILinkManager.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/scrap/detail/ScrapCopy.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"

#include <string>

namespace hs {

// The host must be running already, since the document comes from its document list.
DocBuilder::DocBuilder(const DocumentSetup& setup) : document_(Host::Get()->GetDocuments().NewDocument(setup)) {}

// Master spreads are not looked up here but in GetMasterSpreads. Without a page structure the loop
// ends at once and the list is empty.
std::vector<UID> DocBuilder::GetSpreads() const {
  InterfacePtr<IPageStructure> structure(document_, IID_IPAGESTRUCTURE);
  std::vector<UID> spreads;
  for (int32 i = 0; structure && i < structure->GetSpreadCount(); ++i) spreads.push_back(structure->GetSpreadUID(i));
  return spreads;
}

std::vector<UID> DocBuilder::GetPages() const {
  InterfacePtr<IPageStructure> structure(document_, IID_IPAGESTRUCTURE);
  return structure ? structure->GetPages() : std::vector<UID>();
}

// Gets an object of the class into the database even where NewUID gives none. It is then restored
// under the next UID with its class and no data, as if it had come from a file.
UID DocBuilder::AddObject(ClassID boss) {
  auto* db = static_cast<DataBase*>(GetDataBase());
  if (const UID uid = db->NewUID(boss); uid != kInvalidUID) return uid;
  const UID raw = db->GetNextUID();
  db->RestoreObject(raw, ObjectState{boss, {}});
  return raw;
}

// Does nothing when the object has no black box interface.
void DocBuilder::SetBlackBox(UID uid, BlackBoxKey key, const std::vector<uchar>& bytes) {
  InterfacePtr<IBlackBoxData> data(UIDRef(GetDataBase(), uid), IID_IBLACKBOXDATA);
  if (data) data->Write(key, bytes.data(), static_cast<int32>(bytes.size()));
}

std::vector<UID> DocBuilder::GetMasterSpreads() const {
  InterfacePtr<IPageStructure> structure(document_, IID_IPAGESTRUCTURE);
  std::vector<UID> spreads;
  for (int32 i = 0; structure && i < structure->GetMasterSpreadCount(); ++i) spreads.push_back(structure->GetMasterSpreadUID(i));
  return spreads;
}

std::vector<UID> DocBuilder::GetPagesOf(UID spread) const { return layout::PagesOf(GetDataBase(), spread); }

namespace {

// Falls back to 612 by 792 when the document has no setup preferences, so spreads can still be
// made.
PMPoint PageSize(const UIDRef& document) {
  InterfacePtr<IDocumentSetupPrefs> setup(document, IID_IDOCUMENTSETUPPREFS);
  return setup ? PMPoint{setup->GetPageWidth(), setup->GetPageHeight()} : PMPoint{612, 792};
}

}  // namespace

// The page size is read at each call, so the new spread follows the document setup as it is now.
// The last argument tells a normal spread from a master.
UID DocBuilder::AddSpread(int32 pageCount) {
  const PMPoint size = PageSize(document_);
  return layout::AddSpread(GetDataBase(), pageCount, size.x, size.y, false);
}

UID DocBuilder::AddMasterSpread(int32 pageCount) {
  const PMPoint size = PageSize(document_);
  return layout::AddSpread(GetDataBase(), pageCount, size.x, size.y, true);
}

void DocBuilder::SetMaster(UID page, UID masterSpread) {
  InterfacePtr<IPageMaster> master(UIDRef(GetDataBase(), page), IID_IPAGEMASTER);
  if (master) master->SetMasterSpreadUID(masterSpread);
}

void DocBuilder::SetSection(UID startPage, int32 startNumber, ISectionList::NumberingStyle style, const std::string& prefix) {
  InterfacePtr<ISectionList> sections(document_, IID_ISECTIONLIST);
  if (sections) sections->SetSection({startPage, startNumber, style, PMString(prefix)});
}

std::vector<UID> DocBuilder::GetLayers() const { return layout::DocumentLayers(GetDataBase()); }

UID DocBuilder::AddLayer(const std::string& name) { return layout::AddLayer(GetDataBase(), PMString(name)); }

// kInvalidUID as the layer means the document's first layer. If the document has no layers, the
// invalid UID is passed on as it is.
UID DocBuilder::GetSpreadLayer(UID spread, UID layer, bool guidePart) const {
  const std::vector<UID> layers = GetLayers();
  if (layer == kInvalidUID && !layers.empty()) layer = layers.front();
  return layout::SpreadLayerFor(GetDataBase(), spread, layer, guidePart);
}

// If the normal way of making the object fails, AddObject supplies a bare one, which gets neither
// bounds nor a parent. Otherwise the geometry is set where the class has one, and an invalid
// parent leaves the item outside the hierarchy.
UID DocBuilder::AddItem(ClassID boss, UID parent, const PMRect& bounds, PMReal strokeWeight) {
  IDataBase* db = GetDataBase();
  const UID item = layout::NewObject(db, boss);
  if (item == kInvalidUID) return AddObject(boss);
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  if (geometry) {
    geometry->SetPathBoundingBox(bounds);
    geometry->SetStrokeWeight(strokeWeight);
  }
  if (parent != kInvalidUID) layout::AddChild(db, parent, item);
  return item;
}

// The frame becomes a child of the spread's layer, not of the spread itself.
UID DocBuilder::AddFrame(UID spread, const PMRect& bounds, PMReal strokeWeight, UID layer, bool guidePart) {
  return AddItem(kFrameItemBoss, GetSpreadLayer(spread, layer, guidePart), bounds, strokeWeight);
}

// The group takes the place of the first item in the list. With items at indexes 2 and 4, passed
// in that order, it is inserted at 2. An empty list gives kInvalidUID and makes no object.
UID DocBuilder::AddGroup(const std::vector<UID>& items) {
  IDataBase* db = GetDataBase();
  if (items.empty()) return kInvalidUID;
  const UID parent = layout::ParentOf(db, items.front());
  InterfacePtr<IHierarchy> parentHierarchy(UIDRef(db, parent), IID_IHIERARCHY);
  // Parent and index have to be read before the loop below, which gives the items the group as
  // their parent.
  const int32 position = parentHierarchy ? parentHierarchy->GetChildIndex(items.front()) : -1;
  const UID group = layout::NewObject(db, kGroupItemBoss);
  for (UID item : items) layout::AddChild(db, group, item);
  if (parent != kInvalidUID) layout::AddChild(db, parent, group, position);
  return group;
}

void DocBuilder::SetInnerToParent(UID item, const PMMatrix& matrix) { layout::SetInnerToParent(GetDataBase(), item, matrix); }

void DocBuilder::AddFont(const std::string& name, bool missing) {
  InterfacePtr<IUsedFontList> fonts(document_, IID_IUSEDFONTLIST);
  if (fonts) fonts->AddFont(PMString(name), missing ? kTrue : kFalse);
}

// Name and colour are set before the swatch enters the list, so the list receives a finished
// swatch. The list belongs to the document's workspace, not to the document object.
UID DocBuilder::AddSwatch(const std::string& name, int32 colorSpace, const std::vector<PMReal>& components) {
  IDataBase* db = GetDataBase();
  const UID swatch = layout::NewObject(db, kColorSwatchBoss);
  InterfacePtr<INamedObject>(UIDRef(db, swatch), IID_INAMEDOBJECT)->SetName(PMString(name));
  InterfacePtr<IColorData>(UIDRef(db, swatch), IID_ICOLORDATA)->SetColorData(colorSpace, components);
  InterfacePtr<IDocument> document(document_, IID_IDOCUMENT);
  InterfacePtr<ISwatchList>(document->GetDocWorkSpace(), IID_ISWATCHLIST)->AddSwatch(swatch);
  return swatch;
}

// Gets a link resource for the file, imports its content and puts that into the frame. Returns the
// content's UID, not the frame's; if the import fails, the result is kInvalidUID and nothing is
// put into the frame.
UID DocBuilder::AddPlacedFile(UID frame, const IDFile& file, bool embed) {
  IDataBase* db = GetDataBase();
  InterfacePtr<ILinkManager> manager(document_, IID_ILINKMANAGER);
  const UID resource = manager->GetResourceForURI(URI::FromFile(file), 0, kTrue);
  std::string error;
  const UID content = links::ImportContent(db, resource, kTrue, kTrue, error);
  if (content == kInvalidUID) return kInvalidUID;
  links::PutIntoFrame(db, frame, content);
  // Embedding reads the file a second time for its raw bytes. If that fails, the content stays in
  // the frame without being embedded, and the UID is still returned.
  if (embed) {
    std::vector<uchar> bytes;
    if (links::ReadContentFile(file.GetPath(), bytes, error))
      InterfacePtr<IEmbeddedContent>(UIDRef(db, content), IID_IEMBEDDEDCONTENT)->Embed(std::move(bytes));
  }
  return content;
}

// Copies the assets into a database that exists only during this call, then writes it as a
// library. The root is made first because it is the target of the copy and carries the metadata.
// Returns false when the file cannot be written; the error text is dropped.
bool DocBuilder::WriteLibraryFile(const IDFile& file, const std::vector<UID>& assets,
                                  const std::map<std::string, std::string>& metadata) const {
  DataBase library(IDataBase::Kind::kLibrary);
  const UID root = library.CreateRoot(kLibraryBoss);
  scrap::CopyItems(GetDataBase(), assets, &library, root);
  InterfacePtr<ILibraryMetadata> values(UIDRef(&library, root), IID_ILIBRARYMETADATA);
  for (const auto& [key, value] : metadata) values->SetValue(key, value);
  // The metadata interface is let go before the database is captured.
  values.reset();
  std::string error;
  return DocumentFile::WriteToFile(file, DocumentFile::Write(DocumentFile::Capture(library, DocumentFile::Kind::kLibrary)), error);
}

// A source is not entered in the hyperlink table; it is reached through the hyperlink that
// AddHyperlink makes with its UID.
UID DocBuilder::AddTextSource(UID story, int32 start, int32 length) {
  const UID source = layout::NewObject(GetDataBase(), kHyperlinkTextSourceBoss);
  InterfacePtr<IHyperlinkSourceRangeData>(UIDRef(GetDataBase(), source), IID_IHYPERLINKSOURCERANGEDATA)->Set(story, start, length);
  return source;
}

UID DocBuilder::AddPageItemSource(UID item) {
  const UID source = layout::NewObject(GetDataBase(), kHyperlinkPageItemSourceBoss);
  InterfacePtr<IPageItemHyperlinkSource>(UIDRef(GetDataBase(), source), IID_IPAGEITEMHYPERLINKSOURCE)->SetSourceUID(item);
  return source;
}

// Adds the destination to the document's hyperlink table only after its kind, name and URL are
// set.
UID DocBuilder::AddURLDestination(const std::string& name, const std::string& url) {
  const UID destination = layout::NewObject(GetDataBase(), kHyperlinkDestinationBoss);
  InterfacePtr<IHyperlinkDestination>(UIDRef(GetDataBase(), destination), IID_IHYPERLINKDESTINATION)
      ->Set(kURLDestination, PMString(name), PMString(url));
  InterfacePtr<IHyperlinkTable>(document_, IID_IHYPERLINKTABLE)->AddDestination(destination);
  return destination;
}

// Makes two objects: a position holding the story and index, and a destination pointing to it. The
// position comes first because the anchor data needs its UID. The destination's own text stays
// empty, as the target is given by the anchor.
UID DocBuilder::AddTextDestination(const std::string& name, UID story, int32 index) {
  IDataBase* db = GetDataBase();
  const UID position = layout::NewObject(db, kHyperlinkTextPositionBoss);
  InterfacePtr<IAnchoredTextPosition>(UIDRef(db, position), IID_IANCHOREDTEXTPOSITION)->Set(story, index);
  const UID destination = layout::NewObject(db, kHyperlinkDestinationBoss);
  InterfacePtr<IHyperlinkDestination>(UIDRef(db, destination), IID_IHYPERLINKDESTINATION)
      ->Set(kTextAnchorDestination, PMString(name), PMString());
  InterfacePtr<IHyperlinkAnchorData>(UIDRef(db, destination), IID_IHYPERLINKANCHORDATA)->Set(story, position);
  InterfacePtr<IHyperlinkTable>(document_, IID_IHYPERLINKTABLE)->AddDestination(destination);
  return destination;
}

// Source and destination must have been made before, since the hyperlink stores their UIDs. The
// hyperlink is entered in the table once it is filled.
UID DocBuilder::AddHyperlink(const std::string& name, UID source, UID destination, bool namedTarget) {
  const UID hyperlink = layout::NewObject(GetDataBase(), kHyperlinkBoss);
  InterfacePtr<IHyperlink>(UIDRef(GetDataBase(), hyperlink), IID_IHYPERLINK)
      ->Set(PMString(name), source, destination, namedTarget ? kTrue : kFalse);
  InterfacePtr<IHyperlinkTable>(document_, IID_IHYPERLINKTABLE)->AddHyperlink(hyperlink);
  return hyperlink;
}

// Points straight at a destination and needs neither a source nor a hyperlink.
UID DocBuilder::AddBookmark(const std::string& name, UID destination) {
  const UID bookmark = layout::NewObject(GetDataBase(), kBookmarkBoss);
  InterfacePtr<IHyperlinkBookmark>(UIDRef(GetDataBase(), bookmark), IID_IHYPERLINKBOOKMARK)->Set(PMString(name), destination);
  InterfacePtr<IHyperlinkTable>(document_, IID_IHYPERLINKTABLE)->AddBookmark(bookmark);
  return bookmark;
}

// Clears the modified flag without writing anything, so that a test can start from a document that
// counts as unchanged.
void DocBuilder::MarkSaved() { GetDataBase()->SetModified(kFalse); }

// Writes the document's present state, whether or not it is marked as modified, and reports
// failure only as false.
bool DocBuilder::WriteFile(const IDFile& file, DocumentFile::Version version) const {
  DocumentFile::Contents contents =
      DocumentFile::Capture(*static_cast<DataBase*>(GetDataBase()), DocumentFile::Kind::kDocument);
  // Set after Capture, so that the caller's version replaces the one in the captured contents.
  contents.version = version;
  std::string error;
  return DocumentFile::WriteToFile(file, DocumentFile::Write(contents), error);
}

}  // namespace hs
