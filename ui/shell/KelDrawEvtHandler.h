#pragma once
// What the plug-in adds to the host's drawing of layout views on screen.

#include "host/base/PMString.h"
#include "host/drawing/IDrawEventHandler.h"
#include "host/framework/CPMUnknown.h"

#include <utility>
#include <vector>

namespace hs
{
class IGraphicsPort;
struct DrawEventData;
} // namespace hs

/**
    Listens to 21 of the host's draw messages and, while a layout is drawn on screen (graphics data
    present, not PDF output, not printing, flags bit 0x200 clear), draws at the end of each page a
    red frame inside the page when its editorial item is checked out (view preference "show red
    page"), and at the end of each spread the spread's annotation layer (preference "show
    annotation layer"). Every other message does no work. Never claims the drawing of an object:
    HandleDrawEvent always answers false. Host main thread.
*/
class KelDrawEvtHandler final : public hs::CPMUnknown<hs::IDrawEventHandler>
{
public:
    using MessageEntry = std::pair<hs::int32, hs::PMString>;

    explicit KelDrawEvtHandler(hs::IPMUnknown* boss);

    /** The dispatcher's slot 3 with (message, this, 1) for each message, in table order. */
    void RegisterMessages(hs::IDrawEventDispatcher* dispatcher) override;
    /** The dispatcher's slot 4 for each message, in table order. */
    void UnRegisterMessages(hs::IDrawEventDispatcher* dispatcher) override;
    hs::bool16 HandleDrawEvent(hs::DrawMessageID message, hs::DrawEventData* data) override;

    /** The handled messages with their names, in the order they are registered. */
    const std::vector<MessageEntry>& GetMessages() const { return messages_; }

    /** The frame of a checked-out page: save, red, width 5, the bounds inset by 2.5, restore. */
    static void StrokeCheckedOutFrame(hs::IGraphicsPort& port, hs::PMReal left, hs::PMReal top, hs::PMReal right,
                                      hs::PMReal bottom);

private:
    static bool IsScreenDrawing(const hs::DrawEventData& data);
    static void DrawCheckedOutPageFrame(const hs::DrawEventData& data);
    static void DrawAnnotationLayer(const hs::DrawEventData& data);

    std::vector<MessageEntry> messages_;
};
