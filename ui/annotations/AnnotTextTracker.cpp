// The tracker of the text-note tool.

#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/panels/IPaletteServices.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/base/HostConstants.h"
#include "ui/annotations/AnnotAuthor.h"
#include "ui/annotations/AnnotBox.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/AnnotTracker.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/annotations/ZelAnnotationIDs.h"

namespace
{

// Empty without a session, so callers test the result before use.
hs::InterfacePtr<hs::IPaletteServices> QueryPaletteServices()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return hs::InterfacePtr<hs::IPaletteServices>();
    const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
    return hs::InterfacePtr<hs::IPaletteServices>(application, hs::IID_IPALETTESERVICES);
}

void FocusPanelText()
{
    if (const hs::InterfacePtr<hs::IPaletteServices> services = QueryPaletteServices())
        services->SetKeyFocus(kAnnotPanelFocusPanelWidget, kAnnotPanelFocusWidget);
}

/* The note's text is typed in the annotation panel: a note drawn while its palette is closed opens
   it, so that the keys that follow go into the note, not to the host's tools. */
void OpenAnnotPanel()
{
    if (ZelAnnotPanel::GetCurrent() != nullptr)
        return;
    if (const hs::InterfacePtr<hs::IPaletteServices> services = QueryPaletteServices())
        services->OpenPanel(kAnnotPaletteName);
}

void ActivateSelectTool()
{
    const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
    // A missing toolbox service gives a null tool, so the test of select below also covers tools.
    const hs::InterfacePtr<hs::ITool> select(tools ? tools->QueryTool(kAnnotSelectToolBoss) : nullptr);
    if (select)
        tools->SetActiveTool(select, hs::kDefaultToolType);
}

/** Draws a note's box between the press and the pointer; the new note ends selected, with the
    panel's text focused, and the select tool active. */
class AnnotTextTracker final : public AnnotTracker
{
public:
    explicit AnnotTextTracker(hs::IPMUnknown* boss) : AnnotTracker(boss) {}

protected:
    // The call at the press has both points equal; it creates the note and gives it the default
    // colours, line width and font size. Later calls only replace its box.
    void TrackTo(const hs::PMPoint& start, const hs::PMPoint& current) override
    {
        const VyAnnotRect box = AnnotBox(start, current);
        if (!note_)
        {
            note_ = std::make_unique<VyAnnotTextShape>(box.x, box.y, box.width, box.height);
            const VyAnnotDefaultValues& defaults = VyAnnotDefaultValues::GetInstance();
            note_->SetColour(defaults.GetLineColour());
            note_->SetBackgroundColour(defaults.GetBackgroundColour());
            note_->SetTextColour(defaults.GetTextColour());
            note_->SetLineWidth(defaults.GetLineWidth());
            note_->SetFontSize(defaults.GetFontSize());
            // The list only borrows the note; note_ owns it until Commit hands it to the layer.
            shapes_ = {note_.get()};
            return;
        }
        Place(box);
    }

    void ReleaseAt(const hs::PMPoint& start, const hs::PMPoint& end) override
    {
        if (!note_)
            return;
        // A click without a real drag leaves no note: with note_ null, Commit returns before it
        // touches the layer, the panel or the active tool.
        if (!IsMoved())
        {
            Drop();
            return;
        }
        // Both points are inner ones now, so this overwrites the pasteboard box of the last
        // TrackTo with one in the spread's coordinates, as the layer needs.
        Place(AnnotBox(start, end));
        StampAuthor(*note_);
        note_->Touch();
    }

    void Commit() override
    {
        VyAnnotLayer* layer = Layer();
        if (!note_ || layer == nullptr)
            return;
        // Kept because note_ is null after the move, while the note has still to be selected.
        VyAnnotTextShape* note = note_.get();
        shapes_.clear();
        AddNewShape(*layer, std::move(note_));
        // The note has to be in the layer before it is selected, and selected before
        // GetSelectedShapes is read for the panel.
        layer->SelectShape(note);
        OpenAnnotPanel();
        // Opening can come to nothing, for instance without a session, so the panel is looked up
        // again before it gets the focus and the shapes.
        if (ZelAnnotPanel::GetCurrent() != nullptr)
        {
            FocusPanelText();
            ShowInPanel(layer->GetSelectedShapes(), true);
        }
        ActivateSelectTool();
    }

    std::vector<VyAnnotShape*> GetTrackedShapes() override { return shapes_; }
    bool CanBeginTracking() override { return MayCreateShapes(); }
    void AbortChanges() override { Drop(); }

private:
    // Needs an existing note_. The box may be in either coordinate system: TrackTo passes
    // pasteboard values, ReleaseAt inner ones.
    void Place(const VyAnnotRect& box)
    {
        note_->SetX(box.x);
        note_->SetY(box.y);
        note_->SetWidth(box.width);
        note_->SetHeight(box.height);
    }

    void Drop()
    {
        shapes_.clear();
        note_.reset();
    }

    std::unique_ptr<VyAnnotTextShape> note_;
    std::vector<VyAnnotShape*> shapes_;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotTextTracker, kAnnotTextTrackerImpl);
