#include "ui/dam/VyDAMDNDFlavorHelper.h"

#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/dragdrop/DropIDs.h"
#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "ui/dam/IVyDAMScrapData.h"

#include <filesystem>
#include <system_error>

HS_REGISTER_IMPLEMENTATION(VyDAMDNDFlavorHelper, kVyDAMDNDFlavorHelperImpl);

hs::DragTargetResponse VyDAMDNDFlavorHelper::AcceptsDrag(hs::IPMUnknown* target, hs::IDragDropController* dragData)
{
    if (dragData == nullptr || !dragData->HasFlavor(kVyDAMFlavor))
        return hs::DragTargetResponse::WontAccept();
    // A frame that holds a picture takes the new one in its place, as an empty frame takes one; a
    // text frame takes none.
    const hs::InterfacePtr<hs::IGraphicFrameData> frame(target, hs::IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->IsGraphicFrame() || frame->GetTextContentUID() != hs::kInvalidUID)
        return hs::DragTargetResponse::WontAccept();
    return hs::DragTargetResponse::Accept(kVyDAMFlavor);
}

hs::ErrorCode VyDAMDNDFlavorHelper::PerformDrop(hs::IPMUnknown* target, hs::IDragDropController* controller,
                                                hs::int32 action)
{
    if (action != hs::kDropAction || controller == nullptr || target == nullptr)
        return hs::kFailure;
    if (controller->InternalizeDragData(kVyDAMFlavor) != hs::kSuccess)
        return hs::kFailure;
    const hs::InterfacePtr<hs::IDataExchangeHandler> handler(controller->QueryTargetHandler());
    const hs::InterfacePtr<IVyDAMScrapData> scrap(handler, IID_IVYDAMSCRAPDATA);
    if (!scrap)
        return hs::kFailure;

    const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
    hs::IDocument* front = layout ? layout->GetFrontDocument() : nullptr;
    if (front == nullptr)
        return hs::kFailure;
    KelDocument document(hs::GetUIDRef(front));
    // An unsaved document has no folder to download next to.
    std::wstring documentPath;
    if (!document.GetFilePath(documentPath))
        return hs::kFailure;
    const hs::int32 binaryId = scrap->GetBinaryId();

    const std::wstring path = document.DownloadBinaryInterchange(binaryId);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return hs::kFailure;

    const hs::UIDRef frameRef = hs::GetUIDRef(target);
    // One undo step takes back the picture and the asset id together (a replaced picture's id
    // comes back with it).
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    const bool placed =
        PlaceFileIntoFrame(frameRef.GetDataBase(), hs::IDFile(path), frameRef.GetUID(), hs::kInvalidUID, {}) !=
        hs::kInvalidUID;
    if (placed)
        KelPageItem(frameRef).SetBinaryId(binaryId);
    hs::CmdUtils::EndCommandSequence(sequence);
    return placed ? hs::kSuccess : hs::kFailure;
}
