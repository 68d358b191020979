#pragma once
// An in-process plug-in and a fixture for the document tests.
//
// The plug-in binds what the model plug-in binds on the host's documents, in its own numbers: a
// byte blob on pages and one on stories (8-byte header records; an empty blob writes nothing), an
// annotation layer on spreads whose loading clears and refills itself through PreDirty, transient
// (not persistent) data and a database observer on documents, a responder to every document
// signal that journals what it sees ("test: ..."), and a conversion provider that drops the page
// blobs of older files.

#include "TestTemporaryHome.h"

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/IPMUnknown.h"
#include "host/testing/TestHost.h"

#include <string>
#include <vector>

namespace doctest {

using namespace hs;

inline constexpr PMIID kPageBlobIID{0x7E9001};
inline constexpr PMIID kStoryBlobIID{0x7E9002};
inline constexpr PMIID kAnnotIID{0x7E9003};
inline constexpr PMIID kTransientIID{0x7E9004};
inline constexpr PMIID kDbObserverIID{0x7E9005};
inline constexpr ImplementationID kPageBlobImpl{0x7E9101};
inline constexpr ImplementationID kStoryBlobImpl{0x7E9102};
inline constexpr ImplementationID kAnnotImpl{0x7E9103};
inline constexpr ImplementationID kTransientImpl{0x7E9104};

// One blob: an 8-byte header (tag, payload length) and the payload, or nothing.
class IBlob : public IPMUnknown {
public:
  virtual void SetData(const std::vector<uchar>& bytes) = 0;
  virtual std::vector<uchar> GetData() const = 0;
};

// A list of shapes (numbers); every change goes through PreDirty, also while loading.
class IAnnotLayer : public IPMUnknown {
public:
  virtual void AddShape(int32 shape) = 0;
  virtual std::vector<int32> GetShapes() const = 0;
};

class ITransientData : public IPMUnknown {
public:
  virtual void Set(int32 value) = 0;
  virtual int32 Get() const = 0;
};

// A blob record with the payload.
std::vector<uchar> Record(const std::vector<uchar>& payload);

// What the document-signal responder does besides journaling.
struct ResponderSwitches {
  // At 0xE0F: schedule a save-as of the opened document to this file.
  IDFile saveAsAfterOpen;
};
ResponderSwitches& Switches();

PlugInResources Resources();

// A host with the plug-in loaded and a temporary folder for the files.
class DocumentFixture {
public:
  DocumentFixture();
  ~DocumentFixture();

  TestHost& Host() { return host_; }
  DocumentManager& Documents() { return host_->GetDocuments(); }
  IDFile File(const std::string& name) const { return IDFile(folder_.Path() / name); }
  // The journal texts of one kind.
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }
  void ClearJournal();

private:
  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
  TestTemporaryHome folder_;
};

}  // namespace doctest
