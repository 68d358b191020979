/*
 * Treats the annotation layers of a document's spreads as one set. Queries and changes go through
 * ForEachLayer, which looks the spreads and their layers up again on each call, so no list of them
 * can grow stale here. SaveFile and LoadFile run the Write and Read of the file base class, for
 * which this class supplies the path and the body. A load is gathered in temporary layers and
 * moved into the document at the end.
 */
#include "ui/annotations/VyAnnotDoc.h"

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "commonZi/Annotations/AnnotSpreadRecords.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/ILayoutViewUtils.h"
#include "ui/annotations/AnnotAuthor.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/annotations/ZelAnnotationIDs.h"

#include <algorithm>
#include <map>
#include <memory>

HS_REGISTER_IMPLEMENTATION(VyAnnotDoc, kVyAnnotDocImpl);

namespace
{
// A document without a spread list gives an empty result, so the walks over it do nothing.
std::vector<hs::UID> SpreadsOf(const hs::UIDRef& document)
{
    std::vector<hs::UID> spreads;
    const hs::InterfacePtr<hs::ISpreadList> list(document, hs::ISpreadList::kDefaultIID);
    if (!list)
        return spreads;
    for (hs::int32 index = 0; index < list->GetSpreadCount(); ++index)
        spreads.push_back(list->GetNthSpreadUID(index));
    return spreads;
}
} // namespace

VyAnnotLayer* VyAnnotDoc::LayerOf(hs::UID spread) const
{
    const hs::InterfacePtr<IVyAnnotDataPersist> data(hs::UIDRef(GetDataBase(), spread),
                                                     IVyAnnotDataPersist::kDefaultIID);
    // The layer lives as long as its spread's interface, which the document keeps.
    return data ? data->GetAnnotLayer() : nullptr;
}

void VyAnnotDoc::ForEachLayer(const std::function<void(VyAnnotLayer&)>& action)
{
    for (const hs::UID spread : SpreadsOf(GetUIDRef()))
        if (VyAnnotLayer* layer = LayerOf(spread))
            action(*layer);
}

void VyAnnotDoc::ChangeSelection(void (VyAnnotLayer::*operation)())
{
    ForEachLayer([this, operation](VyAnnotLayer& layer) {
        // The selection is copied before the operation, since afterwards these shapes are no
        // longer selected and could not be found for the redraw. InvalidateShape still reads their
        // bounds after a delete, so the layer operation must not free them.
        const std::vector<VyAnnotShape*> selected = layer.GetSelectedShapes();
        (layer.*operation)();
        for (VyAnnotShape* shape : selected)
            InvalidateShape(shape);
    });
}

void VyAnnotDoc::DeselectAll()
{
    ChangeSelection(&VyAnnotLayer::DeselectAll);
}

bool VyAnnotDoc::SaveFile()
{
    return Write();
}

bool VyAnnotDoc::LoadFile()
{
    return Read();
}

std::wstring VyAnnotDoc::GetFilePath()
{
    const hs::IDFile* file = GetDataBase() ? GetDataBase()->GetSysFile() : nullptr;
    if (!file)
        return std::wstring();
    return AnnotSideFilePath(file->GetPath().wstring());
}

void VyAnnotDoc::DeleteSelected()
{
    ChangeSelection(&VyAnnotLayer::DeleteSelected);
    // An empty list, so that the panel does not go on showing a shape that was just deleted.
    if (ZelAnnotPanel* panel = ZelAnnotPanel::GetCurrent())
        panel->SetShapes({}, false);
}

void VyAnnotDoc::GetShapes(std::vector<VyAnnotShape*>& shapes)
{
    ForEachLayer([&shapes](VyAnnotLayer& layer) { layer.GetShapes(shapes); });
}

void VyAnnotDoc::GetDeletedShapes(std::vector<VyAnnotShape*>& shapes)
{
    ForEachLayer([&shapes](VyAnnotLayer& layer) { layer.GetDeletedShapes(shapes); });
}

void VyAnnotDoc::GetSelectedShapes(std::vector<VyAnnotShape*>& shapes)
{
    ForEachLayer([&shapes](VyAnnotLayer& layer) {
        const std::vector<VyAnnotShape*> selected = layer.GetSelectedShapes();
        // Appends to what the caller passes in; the vector is not cleared first.
        shapes.insert(shapes.end(), selected.begin(), selected.end());
    });
}

// One shape that may not be modified refuses the whole selection, and an empty selection passes.
bool VyAnnotDoc::CanModifySelected()
{
    std::vector<VyAnnotShape*> selected;
    GetSelectedShapes(selected);
    for (const VyAnnotShape* shape : selected)
        if (!CanModify(*shape))
            return false;
    return true;
}

void VyAnnotDoc::InvalidateShape(VyAnnotShape* shape)
{
    if (!shape)
        return;
    const hs::InterfacePtr<hs::ILayoutViewUtils> views(hs::UtilsBoss::QueryUtils<hs::ILayoutViewUtils>());
    const hs::InterfacePtr<hs::ILayoutControlData> view(views ? views->QueryFrontView() : nullptr);
    if (!view)
        return;
    // The front view's current spread places the rectangle, whichever spread holds the shape.
    const hs::InterfacePtr<hs::ITransform> spread(view->GetSpreadRef(), hs::ITransform::kDefaultIID);
    if (!spread)
        return;
    double x = 0, y = 0, width = 0, height = 0;
    shape->GetBoundsWithMargin(x, y, width, height);
    // The far edges lie one unit beyond the bounds: x 10, y 20, width 50 and height 30 give the
    // corners 10, 20 and 61, 51.
    const hs::PMRect inner{x, y, x + width + 1, y + height + 1};
    view->InvalidateRect(spread->GetInnerToPasteboardMatrix().Transform(inner));
}

void VyAnnotDoc::ClearAll()
{
    ForEachLayer([](VyAnnotLayer& layer) { layer.Clear(); });
}

bool VyAnnotDoc::WriteBody(VySerializer& out)
{
    std::vector<AnnotSpreadLayer> spreads;
    for (const hs::UID spread : SpreadsOf(GetUIDRef()))
        spreads.push_back({spread, LayerOf(spread)});
    return WriteAnnotSpreadRecords(out, spreads);
}

bool VyAnnotDoc::ReadBody(VySerializer& in)
{
    // The records are read into layers of their own first: the file replaces the annotations of
    // the spreads it holds only once it has been read whole, so that loading it twice, or a file
    // damaged half-way, neither doubles nor mixes the shapes.
    const std::vector<hs::UID> spreads = SpreadsOf(GetUIDRef());
    std::map<hs::UID, std::unique_ptr<VyAnnotLayer>> read;
    const bool whole = ReadAnnotSpreadRecords(in, [this, &spreads, &read](std::uint32_t uid) -> VyAnnotLayer* {
        // This test runs before the map is touched, so each key in it names a spread that has a
        // layer. The final loop relies on that when it uses LayerOf without a null check.
        if (std::find(spreads.begin(), spreads.end(), uid) == spreads.end() || LayerOf(uid) == nullptr)
            return nullptr;
        std::unique_ptr<VyAnnotLayer>& layer = read[uid];
        // Only the first record of a spread creates its layer; a further record with the same UID
        // gets the same one.
        if (!layer)
            layer = std::make_unique<VyAnnotLayer>(nullptr);
        return layer.get();
    });
    // Leaving here drops the temporary layers with the map, and the document's own layers have not
    // been touched.
    if (!whole)
        return false;
    // A spread that the file does not mention has no entry and keeps its shapes.
    for (const auto& [spread, layer] : read)
        LayerOf(spread)->ReplaceContents(*layer);
    return true;
}

std::wstring VyAnnotDoc::GetPath()
{
    return GetFilePath();
}
