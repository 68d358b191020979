#pragma once
// The fixture builder: documents for tests and for the simulated server.

#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/file/DocumentFile.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/ISectionList.h"

#include <map>
#include <string>
#include <vector>

namespace hs {

class IDataBase;

// Builds a document in the running host: made new from a setup (listed, with a view, front, and
// 0xE0C raised as for any new document) or taken from an open one. A new document has the layer
// "Layer 1" and one master spread that its pages follow. Objects and data added here are added
// outside commands (no undo step) and mark the document modified until MarkSaved. Later tiers add
// their steps (stories with text, links, swatches).
class DocBuilder {
public:
  explicit DocBuilder(const DocumentSetup& setup = {});
  explicit DocBuilder(const UIDRef& document) : document_(document) {}

  const UIDRef& GetDocument() const { return document_; }
  IDataBase* GetDataBase() const { return document_.GetDataBase(); }
  std::vector<UID> GetSpreads() const;
  // Every page, in page order.
  std::vector<UID> GetPages() const;

  // A bare object of any class: a frame (kFrameItemBoss), a story (kTextStoryBoss), a class a
  // test defines, or a class the host does not define (a raw object that answers no interface, as
  // a document made elsewhere may hold one; no ObjectCreated).
  UID AddObject(ClassID boss);
  UID AddFrame() { return AddObject(kFrameItemBoss); }
  UID AddStory() { return AddObject(kTextStoryBoss); }
  void SetBlackBox(UID uid, BlackBoxKey key, const std::vector<uchar>& bytes);

  // Layout. Spreads and pages take the document's page size.
  std::vector<UID> GetMasterSpreads() const;
  std::vector<UID> GetPagesOf(UID spread) const;
  UID AddSpread(int32 pageCount);
  UID AddMasterSpread(int32 pageCount);
  void SetMaster(UID page, UID masterSpread);
  void SetSection(UID startPage, int32 startNumber, ISectionList::NumberingStyle style, const std::string& prefix = {});
  // Document layers in order; a new layer gets its spread layers on every spread.
  std::vector<UID> GetLayers() const;
  UID AddLayer(const std::string& name);
  // The spread layer of the document layer (kInvalidUID: the first) on the spread.
  UID GetSpreadLayer(UID spread, UID layer = kInvalidUID, bool guidePart = false) const;

  // An item of the class (a frame, a guide, a text-path item or any class a test defines) as the
  // last child of the parent (a spread layer, a group or a frame), with the path bounds in the
  // parent's coordinates (spread coordinates for a top-level item), the stroke weight and an
  // identity transform. An item of a class without a hierarchy is made bare (see AddObject).
  UID AddItem(ClassID boss, UID parent, const PMRect& bounds, PMReal strokeWeight = 0);
  // A frame on the spread's layer (kInvalidUID: the first), in its guide part when asked.
  UID AddFrame(UID spread, const PMRect& bounds, PMReal strokeWeight = 0, UID layer = kInvalidUID, bool guidePart = false);
  // Groups the items (children of one parent, kept in their order): the group takes the place of
  // the first item.
  UID AddGroup(const std::vector<UID>& items);
  void SetInnerToParent(UID item, const PMMatrix& matrix);
  void AddFont(const std::string& name, bool missing);
  // A colour swatch at the end of the workspace's swatch list, in any colour space (5 RGB, 6 CMYK,
  // 7 Lab, 9 grey or another code); names are not checked for uniqueness here.
  UID AddSwatch(const std::string& name, int32 colorSpace, const std::vector<PMReal>& components);
  // Placed content of the file (its class from the file's bytes) as the frame's content, linked to
  // the file, as placing makes it; with embed its bytes are embedded. kInvalidUID when the file
  // cannot be placed.
  UID AddPlacedFile(UID frame, const IDFile& file, bool embed = false);
  // Writes a library file (the document file of kind library) whose assets are copies of the items
  // (each with everything below it, in order) and whose metadata holds the values.
  // Hyperlinks, each listed in the document's hyperlink table: a text source over the story's
  // range, a page-item source, destinations (a URL, or a text anchor at the story's index),
  // a hyperlink from a source to a destination with its name and named-target flag, a bookmark.
  UID AddTextSource(UID story, int32 start, int32 length);
  UID AddPageItemSource(UID item);
  UID AddURLDestination(const std::string& name, const std::string& url);
  UID AddTextDestination(const std::string& name, UID story, int32 index);
  UID AddHyperlink(const std::string& name, UID source, UID destination, bool namedTarget);
  UID AddBookmark(const std::string& name, UID destination);
  bool WriteLibraryFile(const IDFile& file, const std::vector<UID>& assets,
                        const std::map<std::string, std::string>& metadata = {}) const;
  void MarkSaved();

  // Writes the document, as it is, to the file in the given format (an older one makes a file that
  // opens converted). The document itself does not change: no signal, no new current file.
  bool WriteFile(const IDFile& file, DocumentFile::Version version = DocumentFile::kCurrentVersion) const;

private:
  UIDRef document_;
};

}  // namespace hs
