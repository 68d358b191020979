/*
 * Hosts the asset list and feeds drags out of it. The panel starts disabled and is enabled by
 * PostInit, which runs through VyPostInitManager or, when registration is refused, straight from
 * the constructor. During a drag, WillDrag decides whether it may start and DoAddDragContent
 * stores the asset's id in the flavour's scrap data.
 */
#include "ui/dam/ZelDAMPanel.h"

#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItem.h"
#include "ui/dam/IVyDAMScrapData.h"
#include "ui/dam/VyDAMMainComp.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <vector>

namespace
{
constexpr int kDAMPanelPrivilege = 1114;
constexpr int kDraggedBinaryKind = 16;
} // namespace

ZelDAMPanel::ZelDAMPanel(JuceView*)
{
    setEnabled(false);
    main_ = std::make_unique<VyDAMMainComp>();
    addAndMakeVisible(*main_);
    postInitRegistered_ = VyPostInitManager::GetInstance().Register(this);
    // The qualified name says which PostInit runs: inside a constructor a virtual call would not
    // reach an override of a derived class anyway.
    if (!postInitRegistered_)
        ZelDAMPanel::PostInit();
}

ZelDAMPanel::~ZelDAMPanel()
{
    // Unregisters first, so the manager holds no pointer to a panel that is being taken apart.
    if (postInitRegistered_)
        VyPostInitManager::GetInstance().Unregister(this);
    main_.reset();
}

void ZelDAMPanel::PostInit()
{
    if (!VyLocalLoginUtils::GetInstance().IsLocalMode() &&
        ZelPrivileges::GetInstance().HasPrivilege(kDAMPanelPrivilege, 0, 0))
        setEnabled(true);
}

void ZelDAMPanel::resized()
{
    main_->setBounds(getLocalBounds());
}

bool ZelDAMPanel::WillDrag(const hs::DragStart&)
{
    return main_->IsMouseOverList();
}

bool ZelDAMPanel::DoAddDragContent(hs::IDragDropController* controller)
{
    if (controller == nullptr)
        return false;
    const hs::InterfacePtr<hs::IDataExchangeHandler> handler(controller->QueryHandler(kVyDAMFlavor));
    if (!handler)
        return false;
    const hs::InterfacePtr<IVyDAMScrapData> scrap(handler, IID_IVYDAMSCRAPDATA);
    if (!scrap)
        return false;
    std::vector<ZelItem*> selected;
    main_->GetSelectedItems(selected);
    if (selected.empty())
        return false;
    // Each match overwrites the id set before it, so with two items of kind 16 selected the second
    // one's id is carried.
    for (ZelItem* item : selected)
        if (item != nullptr && item->GetKind() == kDraggedBinaryKind)
            scrap->SetBinaryId(item->GetId());
    controller->SetSourceHandler(handler);
    controller->AddFlavor(kVyDAMFlavor, controller->AddDragItem(1));
    return true;
}

bool ZelDAMPanel::DoMakeDragOutlineRegion(hs::SysRgn& region)
{
    region = nullptr;
    return true;
}
