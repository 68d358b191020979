/*
 * Carries the user's edits from the main component to the shapes on show. SetShapes fills the
 * list, brings the watched layers into line with it and passes it to the main component, which
 * calls back through the listener methods. Each of those sets one property and then calls Changed
 * for the shape. Layers report shapes that leave or their own end, and the panel shortens its list
 * before it shows the rest. The list and the watched layers must stay in step, so code that
 * changes the one has to update the other.
 */
#include "ui/annotations/ZelAnnotPanel.h"

#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "ui/annotations/AsTextNote.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/session/IVyAnnotDoc.h"

#include <algorithm>

namespace
{
// Set by the constructor and cleared by the destructor of the panel it points to.
ZelAnnotPanel* currentPanel = nullptr;

constexpr int kMinimumWidth = 390;
constexpr int kMinimumHeight = 250;

// Goes through the packed ARGB form, which Unpack turns into the annotation colour.
VyAnnotColour ToAnnotColour(juce::Colour colour)
{
    return VyAnnotDefaultValues::Unpack(colour.getARGB());
}

} // namespace

ZelAnnotPanel* ZelAnnotPanel::GetCurrent()
{
    return currentPanel;
}

ZelAnnotPanel::ZelAnnotPanel()
{
    currentPanel = this;
    addAndMakeVisible(main_);
    main_.AddListener(this);
}

ZelAnnotPanel::~ZelAnnotPanel()
{
    // If a newer panel was built before this one ended, the pointer is already the newer one's and
    // must stay.
    if (currentPanel == this)
        currentPanel = nullptr;
    // With no shapes left WatchLayers wants no layer, so it takes the panel off every layer still
    // watched. Otherwise a layer could call a panel that no longer exists.
    shapes_.clear();
    WatchLayers();
}

void ZelAnnotPanel::SetShapes(const std::vector<VyAnnotShape*>& shapes, bool focus)
{
    shapes_.clear();
    for (VyAnnotShape* shape : shapes)
        if (shape != nullptr)
            shapes_.push_back(shape);
    WatchLayers();
    main_.SetShapes(shapes_, focus);
}

void ZelAnnotPanel::WatchLayers()
{
    std::vector<VyAnnotLayer*> wanted;
    // Collects each layer once: three shapes on two layers give two entries. A shape without an
    // owner adds none.
    for (VyAnnotShape* shape : shapes_)
        if (VyAnnotLayer* layer = shape->GetOwner(); layer && std::find(wanted.begin(), wanted.end(), layer) == wanted.end())
            wanted.push_back(layer);
    // With A and B watched and B and C wanted, A loses the panel here. The next loop then calls
    // AddWatcher on both B and C, although B is watched already.
    for (VyAnnotLayer* layer : layers_)
        if (std::find(wanted.begin(), wanted.end(), layer) == wanted.end())
            layer->RemoveWatcher(this);
    for (VyAnnotLayer* layer : wanted)
        layer->AddWatcher(this);
    layers_ = std::move(wanted);
}

void ZelAnnotPanel::ShapeLeaving(VyAnnotLayer&, VyAnnotShape& shape)
{
    // A layer may report a shape that is not on show; that needs no update.
    const auto found = std::find(shapes_.begin(), shapes_.end(), &shape);
    if (found == shapes_.end())
        return;
    shapes_.erase(found);
    // Runs after the erase, so the leaving shape no longer counts. If it was the last one shown
    // from its layer, RemoveWatcher is called on that layer while it is still notifying.
    WatchLayers();
    main_.SetShapes(shapes_, false);
}

void ZelAnnotPanel::LayerGoing(VyAnnotLayer& layer)
{
    // The layer has forgotten the panel already.
    std::erase(layers_, &layer);
    // The layer is off the watch list by now, so a later WatchLayers will not call RemoveWatcher
    // on a layer that is gone.
    const std::size_t before = shapes_.size();
    // Asks each shape for its owner, so the shapes must still exist and still name the layer when
    // this is called.
    std::erase_if(shapes_, [&layer](const VyAnnotShape* shape) { return shape->GetOwner() == &layer; });
    if (shapes_.size() != before)
        main_.SetShapes(shapes_, false);
}

juce::Point<int> ZelAnnotPanel::ConstrainSize(int width, int height)
{
    // Each side is limited on its own: 300 × 400 becomes 390 × 400.
    return {std::max(width, kMinimumWidth), std::max(height, kMinimumHeight)};
}

void ZelAnnotPanel::resized()
{
    main_.setBounds(getLocalBounds());
}

void ZelAnnotPanel::Refresh(VyAnnotShape* shape)
{
    // The front document is looked up on every refresh. Without one, only the information labels
    // are updated.
    const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
    hs::IDocument* document = layout ? layout->GetFrontDocument() : nullptr;
    if (document != nullptr)
    {
        const hs::InterfacePtr<IVyAnnotDoc> annotations(document, IVyAnnotDoc::kDefaultIID);
        if (annotations)
            annotations->InvalidateShape(shape);
        if (hs::IDataBase* database = hs::GetDataBase(document))
            database->SetModified(true);
    }
    main_.UpdateInfo();
}

void ZelAnnotPanel::Changed(VyAnnotShape* shape)
{
    // Touch comes first because Refresh updates the information labels, which are then read after
    // the touch.
    shape->Touch();
    Refresh(shape);
}

void ZelAnnotPanel::TextChanged(const juce::String& text)
{
    // Text is applied only when exactly one shape is shown, so typing can't overwrite several
    // notes at once.
    if (shapes_.size() != 1)
        return;
    if (VyAnnotTextShape* note = AsTextNote(shapes_.front()))
    {
        note->SetText(text.toWideCharPointer());
        Changed(note);
    }
}

void ZelAnnotPanel::LineColourChanged(juce::Colour colour)
{
    // Applies to shapes of every kind. With nothing selected the list is empty and no shape
    // changes.
    for (VyAnnotShape* shape : shapes_)
    {
        shape->SetColour(ToAnnotColour(colour));
        Changed(shape);
    }
}

void ZelAnnotPanel::BackgroundColourChanged(juce::Colour colour)
{
    // In a mixed selection only the text notes take the colour; the other shapes are neither
    // touched nor refreshed.
    for (VyAnnotShape* shape : shapes_)
        if (VyAnnotTextShape* note = AsTextNote(shape))
        {
            note->SetBackgroundColour(ToAnnotColour(colour));
            Changed(note);
        }
}

void ZelAnnotPanel::TextColourChanged(juce::Colour colour)
{
    for (VyAnnotShape* shape : shapes_)
        if (VyAnnotTextShape* note = AsTextNote(shape))
        {
            note->SetTextColour(ToAnnotColour(colour));
            Changed(note);
        }
}

void ZelAnnotPanel::TextSizeChanged(double size)
{
    for (VyAnnotShape* shape : shapes_)
        if (VyAnnotTextShape* note = AsTextNote(shape))
        {
            note->SetFontSize(size);
            Changed(note);
        }
}

void ZelAnnotPanel::LineWidthChanged(double width)
{
    for (VyAnnotShape* shape : shapes_)
    {
        // The old area first: a thinner line leaves less to redraw than the one it replaces.
        Refresh(shape);
        shape->SetLineWidth(width);
        Changed(shape);
    }
}
