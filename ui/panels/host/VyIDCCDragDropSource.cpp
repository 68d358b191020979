#include "ui/panels/host/VyIDCCDragDropSource.h"

#include "ui/panels/host/ZelPanelHostIDs.h"
#include "ui/toolkit/VyIDJuceDragDropSourceInterface.h"

#include "host/dragdrop/DragSources.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IControlView.h"

#include <juce_gui_basics/juce_gui_basics.h>

HS_REGISTER_IMPLEMENTATION(VyIDCCDragDropSource, kVyIDCCDragDropSourceImpl);

namespace
{

// How far (component pixels) the pressed pointer moves before the press becomes a drag.
constexpr int kDragDistance = 4;

// A point of the toolkit's logical screen in the screen's pixels.
juce::Point<int> PhysicalScreenPoint(juce::Point<float> logical)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(logical).roundToInt();
}

} // namespace

// Follows the component's pointer gestures and turns a drag into the host's pointer drag.
class VyIDCCDragDropSource::PointerWatcher final : public juce::MouseListener
{
public:
    PointerWatcher(VyIDCCDragDropSource& owner, juce::Component& component) : owner_(owner), component_(&component)
    {
        component.addMouseListener(this, true);
    }
    // The component may be gone already (the view deletes it when its boss dies).
    ~PointerWatcher() override
    {
        if (component_ != nullptr)
            component_->removeMouseListener(this);
    }
    PointerWatcher(const PointerWatcher&) = delete;
    PointerWatcher& operator=(const PointerWatcher&) = delete;

    void mouseDown(const juce::MouseEvent& event) override
    {
        pressed_ = event.mods.isLeftButtonDown();
        dragging_ = false;
    }

    void mouseDrag(const juce::MouseEvent& event) override
    {
        if (!pressed_)
            return;
        if (dragging_)
        {
            const juce::Point<int> screen = PhysicalScreenPoint(event.getScreenPosition().toFloat());
            hs::TrackPointerDrag(screen.x, screen.y);
            return;
        }
        if (event.getDistanceFromDragStart() < kDragDistance)
            return;
        // One question per press: a declined drag stays declined until the next press.
        pressed_ = false;
        // A drag of the toolkit's own (between its lists) is not the host's.
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(event.eventComponent))
            if (container->isDragAndDropActive())
                return;
        dragging_ = Begin(event);
        pressed_ = dragging_;
    }

    void mouseUp(const juce::MouseEvent& event) override
    {
        const bool dragging = dragging_;
        pressed_ = dragging_ = false;
        if (!dragging)
            return;
        const juce::Point<int> screen = PhysicalScreenPoint(event.getScreenPosition().toFloat());
        hs::EndPointerDrag(screen.x, screen.y);
    }

private:
    bool Begin(const juce::MouseEvent& event)
    {
        const hs::InterfacePtr<hs::IControlView> view(&owner_, hs::IID_ICONTROLVIEW);
        if (!view || component_ == nullptr)
            return false;
        // The press in the view's pixels (the component fills the view), and in the palette's
        // window through the frames of the view and its parents.
        const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
        const juce::Point<float> local = component_->getLocalPoint(event.eventComponent, event.mouseDownPosition);
        hs::DragStart start;
        start.viewPoint = hs::PMPoint{local.x * scale, local.y * scale};
        start.windowPoint = start.viewPoint;
        for (hs::InterfacePtr<hs::IControlView> at(view); at;
             at = hs::InterfacePtr<hs::IControlView>(at->GetParent(), hs::IID_ICONTROLVIEW))
        {
            const hs::PMRect frame = at->GetFrame();
            start.windowPoint = hs::PMPoint{start.windowPoint.x + frame.left, start.windowPoint.y + frame.top};
        }
        return hs::BeginPointerDrag(view.get(), start);
    }

    VyIDCCDragDropSource& owner_;
    juce::Component::SafePointer<juce::Component> component_;
    bool pressed_ = false;
    bool dragging_ = false;
};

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
    if (source == source_ && (source == nullptr || watcher_ != nullptr))
        return;
    watcher_.reset();
    source_ = source;
    if (auto* component = dynamic_cast<juce::Component*>(source))
        watcher_ = std::make_unique<PointerWatcher>(*this, *component);
}
