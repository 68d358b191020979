#pragma once
// The host drag source of a palette view, asking the palette's component.

#include "host/dragdrop/CDragDropSource.h"

#include <memory>

class VyIDJuceDragDropSourceInterface;

/**
    On the boss of a JuceView (0x7502). Passes the host's drag questions to the drag side of the
    view's component, which the view hands over when it attaches the component and takes back when
    it deletes it. Without one there is no drag, no content, and the host's default outline.

    The component's native window gets the pointer, not the host: while a component is set, the
    source watches its mouse (and its children's) and reports the gesture to the host as a pointer
    drag: a left-button press moved four pixels or more begins it (the host then asks IsDragStart
    and the content as for any drag source), the moves follow it, and the release drops it where the
    pointer is on the screen (a layout view there takes it). Host main thread only.
*/
class VyIDCCDragDropSource : public hs::CDragDropSource
{
public:
    explicit VyIDCCDragDropSource(hs::IPMUnknown* boss);
    ~VyIDCCDragDropSource() override;

    hs::bool16 IsDragStart(const hs::DragStart& event) override;
    hs::SysRgn DoMakeDragOutlineRegion(const hs::DragStart& event) override;
    hs::bool16 AddDragContent(hs::IDragDropController* controller) override;

    /** The component's drag side; not owned; null for none. */
    void SetSource(VyIDJuceDragDropSourceInterface* source);
    VyIDJuceDragDropSourceInterface* GetSource() const { return source_; }

private:
    class PointerWatcher;

    VyIDJuceDragDropSourceInterface* source_ = nullptr;
    std::unique_ptr<PointerWatcher> watcher_;
};
