#pragma once
// The host drag source of a palette view, asking the palette's component.

#include "host/dragdrop/CDragDropSource.h"

class VyIDJuceDragDropSourceInterface;

/**
    On the boss of a JuceView (0x7502). Passes the host's drag questions to the drag side of the
    view's component, which the view hands over when it attaches the component and takes back when
    it deletes it. Without one there is no drag, no content, and the host's default outline. Host
    main thread only.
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
    VyIDJuceDragDropSourceInterface* source_ = nullptr;
};
