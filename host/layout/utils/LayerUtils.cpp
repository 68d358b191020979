// Layer questions about items and documents (0x30C).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ILayerList.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Finds the spread layer of an item through the layout model, and reads or changes the active
// layer through the layer list on the document object. The two sides differ: item questions answer
// with a spread layer, the active layer is a document layer.
class LayerUtils final : public CPMUnknown<ILayerUtils> {
public:
  explicit LayerUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ISpreadLayer* QueryLayerOf(const UIDRef& item) const override {
    const UID layer = GetLayerOfUID(item);
    // The UID lookup also covers a null item, so the database is touched only once a layer is
    // known.
    return layer == kInvalidUID ? nullptr
                                : static_cast<ISpreadLayer*>(item.GetDataBase()->Instantiate(layer, IID_ISPREADLAYER));
  }

  UID GetLayerOfUID(const UIDRef& item) const override {
    return item.IsNull() ? kInvalidUID : layout::SpreadLayerOf(item.GetDataBase(), item.GetUID());
  }

  UID GetActiveLayer(IDataBase* document) const override {
    InterfacePtr<ILayerList> layers(layout::DocumentOf(document), IID_ILAYERLIST);
    return layers ? layers->GetActiveLayerUID() : kInvalidUID;
  }

  // The one reference names both the document, by its database, and the new active layer, by its
  // UID. Without a layer list the call does nothing and reports nothing.
  void SetActiveLayer(const UIDRef& documentLayer) override {
    InterfacePtr<ILayerList> layers(layout::DocumentOf(documentLayer.GetDataBase()), IID_ILAYERLIST);
    if (layers) layers->SetActiveLayerUID(documentLayer.GetUID());
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LayerUtils, kLayerUtilsImpl);

}  // namespace hs
