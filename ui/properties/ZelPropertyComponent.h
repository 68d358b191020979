#pragma once
// One row of a property panel: the property's label, a draggable split and the editing widget.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/properties/ZelProperty.h"

class ZelOperatorFilterComponent;

namespace zel::properties::detail
{
/** Holds the split's layout so that it exists before the bar that moves it is constructed. */
struct SplitLayoutHolder
{
    juce::StretchableLayoutManager splitLayout;
};
} // namespace zel::properties::detail

/**
    The base of every property editor. It keeps its own copy of the property, paints the label (left
    of the widget for an inline property, above it otherwise) and tells its listeners of user
    changes. The split bar is the first child; the subclass adds its editing widget as the second
    child, which the row places in the widget area.

    Editors keep an accepted value and a revert value: a user change records the revert value,
    writes the shown value into the property and notifies; the committing code then calls
    AcceptValue (success) or RevertValue (failure). IsModified compares with the accepted value.
    RevertValue and SetValueText never notify.

    The label width comes from the nearest ZelPropertyPanel among the ancestors, else it is the
    smaller of a third of the width and 200. Dragging the split sets the panel's label width. Message
    thread only; not copyable.
*/
class ZelPropertyComponent : public juce::Component
{
public:
    /** Told of a change the user made in the editor. */
    class ZelPropListener
    {
    public:
        virtual ~ZelPropListener() = default;
        virtual void PropertyChanged(ZelPropertyComponent* editor) = 0;
    };

    /** The split between label and widget: a bar dragged sideways over a layout of three items
        (label side, the bar, widget side) that it owns. */
    class ZelStretchableLayoutResizerBarWrapper : private zel::properties::detail::SplitLayoutHolder,
                                                  public juce::StretchableLayoutResizerBar
    {
    public:
        explicit ZelStretchableLayoutResizerBarWrapper(ZelPropertyComponent& row);
        ~ZelStretchableLayoutResizerBarWrapper() override;

        /** Sets the layout to the row's label width and width (a resize from elsewhere). */
        void Synchronise(int labelWidth, int rowWidth);
        /** The drag's new label-side width becomes the owning panel's label width. */
        void hasBeenMoved() override;

    private:
        void LayOut(int rowWidth);

        ZelPropertyComponent& row_;
        juce::Component labelSide_;
        juce::Component widgetSide_;
    };

    /** Every editor passes 22; an editor of a property that is not inline is 88 high (GetPreferredHeight)
        and keeps the preferred height for its label strip. */
    ZelPropertyComponent(const ZelProperty& property, int preferredHeight);
    ~ZelPropertyComponent() override;

    /** Not owned; each listener is added once. */
    void AddListener(ZelPropListener* listener);
    void RemoveListener(ZelPropListener* listener);
    /** Tells every listener; stops when a listener deletes the editor. */
    void NotifyValueChanged();
    /** When IsModified: ApplyToProperty and NotifyValueChanged. */
    void ApplyIfModified();
    /** The row's height: the preferred height for an inline property, 88 otherwise. */
    int GetPreferredHeight() const;
    const ZelProperty& GetProperty() const { return property_; }
    ZelProperty& GetProperty() { return property_; }
    ZelStretchableLayoutResizerBarWrapper& GetSplitBar() { return *splitBar_; }

    /** The selected operator code; 0 without an operator component. */
    virtual int GetFilterOperator();
    /** Selects the operator with an asynchronous change notification, so that the value fields
        follow once it is handled; nothing without an operator component. */
    virtual void SetFilterOperator(int code);
    /** SetValueText with two empty texts. */
    virtual void ClearValue();
    virtual void ApplyToProperty() = 0;
    virtual bool IsModified() = 0;
    virtual void AcceptValue() = 0;
    virtual void RevertValue() = 0;
    /** Shows the value (and the second value where the editor has a second field), writes it into
        the property and accepts it, without notification. */
    virtual void SetValueText(const std::wstring& value, const std::wstring& secondValue) = 0;

    /** The label column's width at the current size. */
    int GetLabelWidth() const;
    juce::Rectangle<int> GetWidgetArea() const;
    juce::Rectangle<int> GetLabelArea() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    static constexpr int kNotInlineHeight = 88;
    static constexpr int kRowHeight = 22;

protected:
    /** The operator component of a filter-mode editor (not owned: it lives in the editor's body). */
    void SetOperatorComponent(ZelOperatorFilterComponent* component) { operator_ = component; }

private:
    ZelOperatorFilterComponent* operator_ = nullptr;
    ZelProperty property_;
    const int preferredHeight_;
    std::vector<ZelPropListener*> listeners_;
    std::unique_ptr<ZelStretchableLayoutResizerBarWrapper> splitBar_;

    JUCE_DECLARE_NON_COPYABLE(ZelPropertyComponent)
};
