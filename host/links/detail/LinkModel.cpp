/*
 * Builds, refreshes and removes placed content together with its resources, links and image data.
 * Content is reached from a link through ILink, and a file through the link's resource and its
 * URI; the document's link manager answers the other way, from content to links. ImportContent
 * makes the objects, PutIntoFrame puts them in a frame, and RefreshImageData renews what was
 * derived from the file. Before content is deleted its links have to be forgotten, because the
 * manager keeps its own record of them.
 */
#include "host/links/detail/LinkModel.h"

#include "host/commands/data/IUIDListData.h"
#include "host/database/IDataBase.h"
#include "host/journal/Journal.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IContentProxy.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/IImageAttributes.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkObject.h"
#include "host/links/ILinkResource.h"
#include "host/links/IPlacedImage.h"
#include "host/links/detail/ContentFiles.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/services/SignalMgr.h"
#include "host/text/detail/TextFrames.h"

#include <cmath>
#include <fstream>

namespace hs::links {

namespace {

// The result is null when the document has no link manager, so callers test it.
InterfacePtr<ILinkManager> Manager(IDataBase* db) { return InterfacePtr<ILinkManager>(layout::DocumentOf(db), IID_ILINKMANAGER); }

// 16.16 fixed point of a resolution.
uint32 Fixed(double value) { return static_cast<uint32>(std::llround(value * 65536.0)); }

void WriteAttributes(IDataBase* db, UID data, const RasterInfo& info) {
  InterfacePtr<IImageAttributes> attributes(UIDRef(db, data), IID_IIMAGEATTRIBUTES);
  if (!attributes) return;
  // Tags of a former file must not survive beside the new ones.
  attributes->ClearTags();
  attributes->SetTag(kImageTagWidth, static_cast<uint32>(info.width));
  attributes->SetTag(kImageTagHeight, static_cast<uint32>(info.height));
  attributes->SetTag(kImageTagBitsPerChannel, static_cast<uint32>(info.bitsPerChannel));
  attributes->SetTag(kImageTagColorSpace, static_cast<uint32>(info.colorSpace));
  attributes->SetTag(kImageTagChannels, static_cast<uint32>(info.channels));
  attributes->SetTag(kImageTagAlpha, info.alpha ? 1 : 0);
  // For example, 72 pixels per inch is stored as 72 * 65536 = 4718592.
  attributes->SetTag(kImageTagXResolution, Fixed(info.xResolution));
  attributes->SetTag(kImageTagYResolution, Fixed(info.yResolution));
  attributes->SetTag(kImageTagOrientation, 0);
  attributes->SetTag(kImageTagForceOneComponent, 0);
  attributes->SetTag(kImageTagLayout, 0);
}

// The content's size in points from the file's bytes.
bool ContentBounds(ContentKind kind, const std::vector<uchar>& bytes, PMRect& bounds, RasterInfo& info, std::string& error) {
  // PDF and EPS leave info untouched; only raster images fill it.
  if (kind == ContentKind::kPDF) return ReadPdfPageBounds(bytes, bounds, error);
  if (kind == ContentKind::kEPS) return ReadEpsBoundingBox(bytes, bounds, error);
  if (!ReadRasterInfo(kind, bytes, info, error)) return false;
  // Pixels over pixels per inch gives inches, at 72 points each: 1200 pixels at 300 per inch are
  // 288 points.
  bounds = PMRect{0, 0, info.width * 72.0 / info.xResolution, info.height * 72.0 / info.yResolution};
  return true;
}

// The content's screen proxy from the file's bytes: a raster image's pixels or a PDF's first page;
// none for EPS (PostScript is never interpreted). A proxy that cannot be made leaves none, never
// an old one of another file.
void WriteProxy(IDataBase* db, UID content, ContentKind kind, const std::vector<uchar>& bytes) {
  InterfacePtr<IContentProxy> proxy(UIDRef(db, content), IID_ICONTENTPROXY);
  if (!proxy) return;
  std::vector<uchar> png;
  std::string error;
  // Kinds without a proxy count as made with no bytes, so the comparison below clears a proxy left
  // from an earlier file.
  const bool made = IsRaster(kind)                ? MakeRasterProxy(kind, bytes, png, error)
                    : kind == ContentKind::kPDF ? MakePdfProxy(bytes, png, error)
                                                : true;
  if (!made) {
    Journal::Write("link", "no proxy of content " + std::to_string(content) + ": " + error);
    png.clear();
  }
  // An equal proxy is not set again, which spares a needless change to the content.
  if (png != proxy->GetPng()) proxy->SetPng(std::move(png));
}

}  // namespace

// Any scheme but "file" gives an empty path, which callers take to mean that there is no file.
std::filesystem::path PathOf(const URI& uri) {
  if (uri.GetComponent(URI::kScheme).GetUTF8String() != "file") return {};
  return std::filesystem::path(uri.GetComponent(URI::kPath).GetUTF8String());
}

std::filesystem::path ResourcePath(IDataBase* db, UID resource) {
  InterfacePtr<ILinkResource> data(UIDRef(db, resource), IID_ILINKRESOURCE);
  return data ? PathOf(data->GetURI()) : std::filesystem::path();
}

// Goes from link to resource to URI; a missing step gives an empty path.
std::filesystem::path LinkPath(IDataBase* db, UID link) {
  InterfacePtr<ILink> data(UIDRef(db, link), IID_ILINK);
  return data ? ResourcePath(db, data->GetResource()) : std::filesystem::path();
}

// Makes the resource even when its file cannot be read; the file type is then 0.
UID NewResource(IDataBase* db, const URI& uri) {
  const UID resource = layout::NewObject(db, kLinkResourceBoss);
  InterfacePtr<ILinkResource> data(UIDRef(db, resource), IID_ILINKRESOURCE);
  if (!data) return kInvalidUID;
  data->SetURI(uri);
  std::vector<uchar> head(16);
  std::ifstream in(PathOf(uri), std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer, or one that did not open, must not be judged by the zeros that
  // fill the rest.
  head.resize(static_cast<std::size_t>(in.gcount()));
  data->SetFileTypeID(FileTypeID(DetectContent(head)));
  if (InterfacePtr<ILinkManager> manager = Manager(db)) manager->AddResource(resource);
  return resource;
}

UID NewLink(IDataBase* db, UID resource, UID content) {
  const UID link = layout::NewObject(db, kLinkBoss);
  InterfacePtr<ILink> data(UIDRef(db, link), IID_ILINK);
  if (!data) return kInvalidUID;
  data->Set(resource, content);
  // These values stay as the stamp when the file is missing, since FileStamp writes nothing on
  // failure.
  int64 time = -1, size = -1;
  FileStamp(ResourcePath(db, resource), time, size);
  data->SetStamp(time, size);
  if (InterfacePtr<ILinkManager> manager = Manager(db)) manager->AddLink(link);
  return link;
}

// Content with several links answers with the first one the manager lists.
UID LinkOf(IDataBase* db, UID content) {
  InterfacePtr<ILinkManager> manager = Manager(db);
  if (!manager) return kInvalidUID;
  UIDList links(db);
  manager->GetLinksOfObject(content, links);
  return links.IsEmpty() ? kInvalidUID : links.At(0);
}

// Accepts either the content itself or the frame around it. Content comes back unchanged, which is
// how the fit command tells that it was not given a frame.
UID ContentOf(IDataBase* db, UID item) {
  if (!db || !db->IsValidUID(item)) return kInvalidUID;
  // A text story can offer ILinkObject as well but is not placed content, so it is ruled out by
  // class.
  if (InterfacePtr<ILinkObject>(UIDRef(db, item), IID_ILINKOBJECT) && db->GetClass(item) != kTextStoryBoss) return item;
  const std::vector<UID> children = layout::ChildrenOf(db, item);
  // Only the first child is looked at; a frame whose first child cannot be linked has no content
  // here.
  if (children.empty() || !InterfacePtr<ILinkObject>(UIDRef(db, children.front()), IID_ILINKOBJECT)) return kInvalidUID;
  return children.front();
}

// Embedded bytes win over the linked file, so embedded content can be read even when that file is
// gone.
bool ContentBytes(IDataBase* db, UID content, std::vector<uchar>& bytes, std::string& error) {
  InterfacePtr<IEmbeddedContent> embedded(UIDRef(db, content), IID_IEMBEDDEDCONTENT);
  if (embedded && embedded->IsEmbedded()) {
    bytes = embedded->GetBytes();
    return true;
  }
  const UID link = LinkOf(db, content);
  if (link == kInvalidUID) {
    error = "the content has no link";
    return false;
  }
  return ReadContentFile(LinkPath(db, link), bytes, error);
}

// Reads, identifies and measures the file before making the first object, so a file refused for
// any of these leaves the database as it was. Loading the place gun is left to the caller.
UID ImportContent(IDataBase* db, UID resource, bool16 option1, bool16 option2, std::string& error) {
  const std::filesystem::path file = ResourcePath(db, resource);
  if (file.empty()) {
    error = "the resource is not a file";
    return kInvalidUID;
  }
  std::vector<uchar> bytes;
  if (!ReadContentFile(file, bytes, error)) return kInvalidUID;
  const ContentKind kind = DetectContent(bytes);
  if (kind == ContentKind::kUnknown) {
    error = "not a file the host places: " + file.string();
    return kInvalidUID;
  }
  PMRect bounds;
  RasterInfo info;
  if (!ContentBounds(kind, bytes, bounds, info, error)) return kInvalidUID;

  const UID content = layout::NewObject(db, ContentClass(kind));
  if (content == kInvalidUID) {
    error = "cannot make the placed content";
    return kInvalidUID;
  }
  if (InterfacePtr<IGeometry> geometry{UIDRef(db, content), IID_IGEOMETRY}) geometry->SetPathBoundingBox(bounds);
  if (InterfacePtr<ILinkObject> options{UIDRef(db, content), IID_ILINKOBJECT}) options->SetImportOptions(option1, option2);
  if (IsRaster(kind)) {
    // The attributes live in an object of their own that the content names by UID, which is why
    // DeleteContent removes it separately.
    const UID data = layout::NewObject(db, kImageDataBoss);
    WriteAttributes(db, data, info);
    if (InterfacePtr<IPlacedImage> image{UIDRef(db, content), IID_IPLACEDIMAGE}) image->SetImageDataUID(data);
  }
  WriteProxy(db, content, kind, bytes);
  NewLink(db, resource, content);
  return content;
}

// True means that the image attributes were rewritten. PDF and EPS content has no image data and
// gives false even though its proxy has been renewed, so false alone is not a failure. The
// content's bounds are not changed.
bool RefreshImageData(IDataBase* db, UID content) {
  std::vector<uchar> bytes;
  std::string error;
  if (!ContentBytes(db, content, bytes, error)) return false;
  const ContentKind kind = DetectContent(bytes);
  // Comes before the image-data test so that PDF content gets its new proxy too.
  WriteProxy(db, content, kind, bytes);
  InterfacePtr<IPlacedImage> image(UIDRef(db, content), IID_IPLACEDIMAGE);
  if (!image || image->GetImageDataUID() == kInvalidUID) return false;
  RasterInfo info;
  if (!ReadRasterInfo(kind, bytes, info, error)) return false;
  WriteAttributes(db, image->GetImageDataUID(), info);
  return true;
}

// Has to run before the tree is deleted, because it finds the links by walking the items that are
// still there.
void ForgetLinksBelow(IDataBase* db, UID item) {
  InterfacePtr<ILinkManager> manager = Manager(db);
  if (!manager) return;
  std::vector<UID> items = layout::DescendantsOf(db, item);
  // Links of the item itself go as well as those of the items below it.
  items.insert(items.begin(), item);
  for (UID uid : items) {
    UIDList links(db);
    manager->GetLinksOfObject(uid, links);
    for (UID link : links.GetUIDs()) {
      // Taken out of the manager first, so that it never lists a deleted UID.
      manager->RemoveLink(link);
      db->DeleteUID(link);
    }
  }
}

void PutIntoFrame(IDataBase* db, UID frame, UID content) {
  // A text frame there leaves its thread (a story left without frames goes).
  const std::vector<UID> former = layout::ChildrenOf(db, frame);
  text::ForgetFrames(db, former);
  // The children were listed before the new content is added, so it is not among those deleted.
  for (UID old : former) {
    ForgetLinksBelow(db, old);
    layout::DeleteTree(db, old);
  }
  layout::AddChild(db, frame, content);
  InterfacePtr<IGeometry> frameGeometry(UIDRef(db, frame), IID_IGEOMETRY);
  const PMRect bounds = frameGeometry ? frameGeometry->GetPathBoundingBox() : PMRect();
  // Only moves the content and never scales it: with a frame at left 36, top 48, the content's own
  // origin lands on that corner.
  layout::SetInnerToParent(db, content, PMMatrix::Translation(bounds.left, bounds.top));
}

// A UID that is no longer valid is ignored, so the call does nothing for content that is already
// gone.
void DeleteContent(IDataBase* db, UID content) {
  if (!db->IsValidUID(content)) return;
  ForgetLinksBelow(db, content);
  InterfacePtr<IPlacedImage> image(UIDRef(db, content), IID_IPLACEDIMAGE);
  // Read while the content still exists, since nothing else here tells which image data belongs to
  // it.
  const UID data = image ? image->GetImageDataUID() : kInvalidUID;
  image.reset();
  layout::DeleteTree(db, content);
  if (data != kInvalidUID) db->DeleteUID(data);
}

// With withData false the signal goes out without the list, but links must still be given because
// its database is the one signalled.
void SendLinkSignal(ServiceID signal, const UIDList& links, bool withData) {
  Journal::Write("link-signal", ToHex(signal) + (withData ? " links " + std::to_string(links.Length()) : " without data"));
  InterfacePtr<IUIDListData> data(withData ? static_cast<IUIDListData*>(CreateObject(kLinkSignalDataBoss, IID_ILINKSIGNALDATA))
                                           : nullptr);
  if (data) data->Set(links);
  auto* manager = new SignalMgr(signal, links.GetDataBase());
  if (data) manager->AddData(IID_ILINKSIGNALDATA, data);
  SignalMgr::Send(*manager);
  // The manager is reference-counted, so it is released here rather than deleted.
  manager->Release();
}

}  // namespace hs::links
