/*
 * Draws extra marks over the host's own output when a page or a spread has ended. The constructor
 * fills one message table, and registering and unregistering both walk it, so they cover the same
 * messages. HandleDrawEvent filters by message, then by output, then by view preference before it
 * calls a drawing helper. The helpers use the graphics port without testing it, so they may run
 * only after IsScreenDrawing has passed. Port changes are made between GSave and GRestore, which
 * leaves the host's graphics state as it was.
 */
#include "ui/shell/KelDrawEvtHandler.h"

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyDrawContext.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/drawing/IPDFDrawUtils.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ITransformFacade.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "ui/shell/VyDrawContextInDesignImpl.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelViewPreferences.h"

#include <memory>

HS_REGISTER_IMPLEMENTATION(KelDrawEvtHandler, kKelDrawEvtHandlerImpl);

namespace
{
// Both numbers must also stand in the constructor's table, since only messages listed there are
// registered with the dispatcher.
constexpr hs::int32 kDrawHandlerEndSpreadMessage = 10502;
constexpr hs::int32 kDrawHandlerEndPageMessage = 10511;
constexpr hs::uint32 kDrawHandlerPrintingFlag = 0x200;
} // namespace

// The numbers are not continuous: 10515 to 10517 are not in the table. Registration uses only the
// number; the name is there for readers of GetMessages.
KelDrawEvtHandler::KelDrawEvtHandler(hs::IPMUnknown* boss)
    : CPMUnknown(boss),
      messages_{{10500, hs::PMString("kDrawSpreadMessage")},
                {10501, hs::PMString("kBeginSpreadMessage")},
                {10502, hs::PMString("kEndSpreadMessage")},
                {10503, hs::PMString("kDrawSpreadPageMessage")},
                {10504, hs::PMString("kBeginSpreadPageMessage")},
                {10505, hs::PMString("kEndSpreadPageMessage")},
                {10506, hs::PMString("kDrawLayerMessage")},
                {10507, hs::PMString("kBeginLayerMessage")},
                {10508, hs::PMString("kEndLayerMessage")},
                {10509, hs::PMString("kDrawPageMessage")},
                {10510, hs::PMString("kBeginPageMessage")},
                {10511, hs::PMString("kEndPageMessage")},
                {10512, hs::PMString("kDrawGroupMessage")},
                {10513, hs::PMString("kBeginGroupMessage")},
                {10514, hs::PMString("kEndGroupMessage")},
                {10518, hs::PMString("kDrawShapeMessage")},
                {10519, hs::PMString("kBeginShapeMessage")},
                {10520, hs::PMString("kEndShapeMessage")},
                {10521, hs::PMString("kDrawMasterSpreadMessage")},
                {10522, hs::PMString("kBeginMasterSpreadMessage")},
                {10523, hs::PMString("kEndMasterSpreadMessage")}}
{
}

void KelDrawEvtHandler::RegisterMessages(hs::IDrawEventDispatcher* dispatcher)
{
    if (dispatcher == nullptr)
        return;
    for (const MessageEntry& entry : messages_)
        dispatcher->RegisterHandler(hs::DrawMessageID(entry.first), this, 1);
}

void KelDrawEvtHandler::UnRegisterMessages(hs::IDrawEventDispatcher* dispatcher)
{
    if (dispatcher == nullptr)
        return;
    for (const MessageEntry& entry : messages_)
        dispatcher->UnRegisterHandler(hs::DrawMessageID(entry.first), this);
}

hs::bool16 KelDrawEvtHandler::HandleDrawEvent(hs::DrawMessageID message, hs::DrawEventData* data)
{
    const hs::int32 id = static_cast<hs::int32>(message.Get());
    // Runs for each registered message during drawing, so the cheap number test comes before any
    // interface is queried. Message 10509, for example, leaves here at once.
    if (id != kDrawHandlerEndSpreadMessage && id != kDrawHandlerEndPageMessage)
        return hs::kFalse;
    if (data == nullptr || !IsScreenDrawing(*data))
        return hs::kFalse;
    const hs::InterfacePtr<IVyKelPreferences> preferences = QueryViewPreferences();
    if (!preferences)
        return hs::kFalse;
    if (id == kDrawHandlerEndPageMessage && preferences->GetShowRedPage())
        DrawCheckedOutPageFrame(*data);
    if (id == kDrawHandlerEndSpreadMessage && preferences->GetShowAnnotLayer())
        DrawAnnotationLayer(*data);
    // The answer is the same whether or not something was drawn.
    return hs::kFalse;
}

void KelDrawEvtHandler::StrokeCheckedOutFrame(hs::IGraphicsPort& port, hs::PMReal left, hs::PMReal top,
                                              hs::PMReal right, hs::PMReal bottom)
{
    port.GSave();
    port.SetRGBColor(1, 0, 0);
    port.SetLineWidth(5);
    // A stroke lies half on each side of its path, so width 5 needs an inset of 2.5 to stay
    // inside. Bounds of 0 to 600 give a path from 2.5 to 597.5, and the line covers 0 to 5 and 595
    // to 600. A changed width needs a changed inset.
    port.StrokeRect(left + 2.5, top + 2.5, right - 2.5, bottom - 2.5);
    port.GRestore();
}

bool KelDrawEvtHandler::IsScreenDrawing(const hs::DrawEventData& data)
{
    if (data.graphics == nullptr || data.graphics->port == nullptr)
        return false;
    if ((data.flags & kDrawHandlerPrintingFlag) != 0)
        return false;
    const hs::InterfacePtr<hs::IPDFDrawUtils> pdf(hs::UtilsBoss::QueryUtils<hs::IPDFDrawUtils>());
    // When the PDF utilities cannot be had, this test is skipped and the remaining ones decide.
    if (pdf && pdf->IsDrawingPDF())
        return false;
    // A missing target counts as screen drawing.
    return data.graphics->target == nullptr || !data.graphics->target->IsPrinting();
}

void KelDrawEvtHandler::DrawCheckedOutPageFrame(const hs::DrawEventData& data)
{
    const hs::InterfacePtr<hs::ITransformFacade> facade(data.object, hs::IID_ITRANSFORMFACADE);
    const KelPage page(data.object);
    if (!facade || !page.IsValid())
        return;
    // The page's own EI decides, looked up in the document that the page belongs to.
    if (!KelDocument(page.GetDocumentUIDRef()).IsEiCheckedOut(page.GetEiId()))
        return;
    const hs::InterfacePtr<hs::IGeometry> geometry(data.object, hs::IID_IGEOMETRY);
    if (!geometry)
        return;
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    StrokeCheckedOutFrame(*data.graphics->port, bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom());
}

void KelDrawEvtHandler::DrawAnnotationLayer(const hs::DrawEventData& data)
{
    const hs::InterfacePtr<IVyAnnotDataPersist> persist(data.object, IVyAnnotDataPersist::kDefaultIID);
    if (!persist)
        return;
    hs::IGraphicsPort& port = *data.graphics->port;
    port.GSave();
    {
        // The inner block ends the life of the context, which owns the back end, before GRestore.
        // Whatever they still do to the port on destruction is thus undone with the rest.
        auto backEnd = std::make_unique<VyDrawContextInDesignImpl>();
        backEnd->SetGraphicsPort(&port);
        VyDrawContext context(std::move(backEnd));
        // A spread without a layer draws nothing, yet the save and restore stay paired.
        if (VyAnnotLayer* layer = persist->GetAnnotLayer())
            layer->Draw(context);
    }
    port.GRestore();
}
