#include "ui/panels/host/VyIDCCDragDropSource.h"

#include "ui/panels/host/ZelPanelHostIDs.h"
#include "ui/toolkit/VyIDJuceDragDropSourceInterface.h"

#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyIDCCDragDropSource, kVyIDCCDragDropSourceImpl);

VyIDCCDragDropSource::VyIDCCDragDropSource(hs::IPMUnknown* boss) : CDragDropSource(boss) {}

VyIDCCDragDropSource::~VyIDCCDragDropSource() = default;

hs::bool16 VyIDCCDragDropSource::IsDragStart(const hs::DragStart& event)
{
    return source_ != nullptr && source_->WillDrag(event) ? hs::kTrue : hs::kFalse;
}

hs::SysRgn VyIDCCDragDropSource::DoMakeDragOutlineRegion(const hs::DragStart& event)
{
    hs::SysRgn region = nullptr;
    if (source_ != nullptr && source_->DoMakeDragOutlineRegion(region))
        return region;
    return CDragDropSource::DoMakeDragOutlineRegion(event);
}

hs::bool16 VyIDCCDragDropSource::AddDragContent(hs::IDragDropController* controller)
{
    return source_ != nullptr && source_->DoAddDragContent(controller) ? hs::kTrue : hs::kFalse;
}

void VyIDCCDragDropSource::SetSource(VyIDJuceDragDropSourceInterface* source)
{
    source_ = source;
}
