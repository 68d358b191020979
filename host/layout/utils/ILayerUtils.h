#pragma once
// Layer questions about items and documents.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;
class ISpreadLayer;

// A utility interface (0x30C).
class ILayerUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYERUTILS;

  // The spread layer that holds the item (at any depth); null for an item on no layer. The caller
  // releases it.
  virtual ISpreadLayer* QueryLayerOf(const UIDRef& item) const = 0;
  virtual UID GetLayerOfUID(const UIDRef& item) const = 0;
  // The document's active layer (a document layer); kInvalidUID for a database without layers.
  virtual UID GetActiveLayer(IDataBase* document) const = 0;
  virtual void SetActiveLayer(const UIDRef& documentLayer) = 0;
};

}  // namespace hs
