#pragma once
// The host's implementation of the document interface (host-internal).

#include "host/documents/IDocument.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

class IPMStream;

// The document interface (0xE02) of the document boss. Its host state (the document's chunk in the
// file) is the workspace's UID; the name and the read-only and converted states come from the
// open document the DocumentManager keeps.
class DocumentImpl final : public CPMUnknown<IDocument> {
public:
  explicit DocumentImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override;
  UIDRef GetDocWorkSpace() const override { return UIDRef(GetDataBase(), workspace_); }
  bool16 IsReadOnly() const override;
  void SetReadOnly(bool16 readOnly) override;
  bool16 IsConverted() const override;
  void SetConverted(bool16 converted) override;
  bool16 IsModified() const override;

  // The workspace is made with the document.
  void SetWorkspace(UID workspace);
  void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
  UID workspace_ = kInvalidUID;
};

}  // namespace hs
