#pragma once
// The fixture builder: documents for tests and for the simulated server.

#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/file/DocumentFile.h"

#include <string>
#include <vector>

namespace hs {

class IDataBase;

// Builds a document in the running host: made new from a setup (listed, with a view, front, and
// 0xE0C raised as for any new document) or taken from an open one. Objects and data added here
// are added outside commands (no undo step) and mark the document modified until MarkSaved. Later
// tiers add their steps (layers, frames with geometry, stories with text, links, swatches).
class DocBuilder {
public:
  explicit DocBuilder(const DocumentSetup& setup = {});
  explicit DocBuilder(const UIDRef& document) : document_(document) {}

  const UIDRef& GetDocument() const { return document_; }
  IDataBase* GetDataBase() const { return document_.GetDataBase(); }
  std::vector<UID> GetSpreads() const;
  // Every page, in page order.
  std::vector<UID> GetPages() const;

  // A bare object of any class: a frame (kFrameItemBoss), a story (kTextStoryBoss) or a class a
  // test defines. kInvalidUID for an unknown class.
  UID AddObject(ClassID boss);
  UID AddFrame() { return AddObject(kFrameItemBoss); }
  UID AddStory() { return AddObject(kTextStoryBoss); }
  void SetBlackBox(UID uid, BlackBoxKey key, const std::vector<uchar>& bytes);
  void AddFont(const std::string& name, bool missing);
  void MarkSaved();

  // Writes the document, as it is, to the file in the given format (an older one makes a file that
  // opens converted). The document itself does not change: no signal, no new current file.
  bool WriteFile(const IDFile& file, DocumentFile::Version version = DocumentFile::kCurrentVersion) const;

private:
  UIDRef document_;
};

}  // namespace hs
