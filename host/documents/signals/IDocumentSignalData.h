#pragma once
// The data of a document signal.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Answered (0xE1E) by the signal manager of every document signal.
class IDocumentSignalData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTSIGNALDATA;

  // Host-side: fills the data before the signal is sent.
  virtual void Set(const UIDRef& document, const IDFile& file, const IDFile* target) = 0;
  // For a write to another file (0xE14, 0xE16): an object whose file data (0xE03) holds the target
  // file; null for every other signal. No reference is added.
  virtual IPMUnknown* GetTargetData() const = 0;
  // The document's file: its current file, else the one it was opened from (the file being opened
  // for 0xE0D); empty for a document never saved.
  virtual const IDFile& GetFile() const = 0;
  // The document; null before it exists (0xE0D) and after it is gone (0xE1A).
  virtual UIDRef GetDocument() const = 0;
};

}  // namespace hs
