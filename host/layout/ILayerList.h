#pragma once
// The layers of a document.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDocumentLayer;

// On the document (0x301), persistent: the document layers in order (a new document has one,
// "Layer 1") and the active layer. Every spread has a spread layer, with a guide part, for each.
class ILayerList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYERLIST;

  virtual int32 GetCount() const = 0;
  // kInvalidUID (null) outside 0..count-1.
  virtual UID GetNthLayerUID(int32 index) const = 0;
  virtual IDocumentLayer* QueryLayer(int32 index) const = 0;
  // -1 when the layer is not in the list.
  virtual int32 GetLayerIndex(UID layer) const = 0;
  // The first layer of that name (case-sensitive); -1 when none.
  virtual int32 FindByName(const PMString& name) const = 0;
  // The active layer: the one last made active, else the first.
  virtual UID GetActiveLayerUID() const = 0;
  virtual void SetActiveLayerUID(UID layer) = 0;
  // Host-internal: appends a layer (its spread layers are made by the layout builder).
  virtual void AppendLayer(UID layer) = 0;
};

}  // namespace hs
