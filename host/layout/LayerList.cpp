// The layers of a document and its active layer (0x301, persistent, on the document).
//
// Stored form: the active layer's UID, a uint32 count and the layer UIDs.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IDocumentLayer.h"
#include "host/layout/ILayerList.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

#include <vector>

namespace hs {

namespace {

class LayerList final : public CPMUnknown<ILayerList> {
public:
  explicit LayerList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetCount() const override { return static_cast<int32>(layers_.size()); }

  UID GetNthLayerUID(int32 index) const override { return layout::UIDAt(layers_, index); }

  IDocumentLayer* QueryLayer(int32 index) const override {
    const UID layer = GetNthLayerUID(index);
    // An index out of range gives null here, before the database is asked.
    return layer == kInvalidUID ? nullptr : static_cast<IDocumentLayer*>(GetDataBase()->Instantiate(layer, IID_IDOCUMENTLAYER));
  }

  int32 GetLayerIndex(UID layer) const override { return layout::IndexOf(layers_, layer); }

  int32 FindByName(const PMString& name) const override {
    for (int32 i = 0; i < GetCount(); ++i) {
      InterfacePtr<IDocumentLayer> layer(QueryLayer(i));
      // A layer that cannot be instantiated is skipped but still counts, so the result remains a
      // valid index into the list.
      if (layer && layer->GetName() == name) return i;
    }
    return -1;
  }

  UID GetActiveLayerUID() const override {
    // active_ can name a layer that is not in the list, as it does before any layer has been made
    // active; the first layer then stands in. With an empty list the result is kInvalidUID.
    return GetLayerIndex(active_) >= 0 ? active_ : GetNthLayerUID(0);
  }

  void SetActiveLayerUID(UID layer) override {
    // Compares with active_ rather than GetActiveLayerUID, so choosing the first layer while it
    // merely stands in still records it as the active one.
    if (GetLayerIndex(layer) < 0 || layer == active_) return;
    PreDirty();
    active_ = layer;
  }

  // Leaves active_ alone; the first layer appended to an empty list becomes active through the
  // fallback in GetActiveLayerUID.
  void AppendLayer(UID layer) override {
    PreDirty();
    layers_.push_back(layer);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // Taken as stored, without a check against the list, which is read after it; GetActiveLayerUID
    // checks on each call.
    stream->XferUInt32(active_);
    layout::TransferUInt32List(stream, layers_);
  }

private:
  UID active_ = kInvalidUID;
  std::vector<UID> layers_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(LayerList, kLayerListImpl);

}  // namespace hs
