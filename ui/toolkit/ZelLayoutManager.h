#pragma once
// Places the components of a dialog, and nested managers, from their minimum sizes and flags.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The base of the dialogs' layout managers. A dialog owns one top-level manager, adds its
    components and nested managers to it once, and calls SetDimension with its whole area from its
    resized; the concrete managers place the items inside that area (ZelBoxLayoutManager).

    Items carry a proportion (0 keeps the item at its minimum along the box, a positive value shares
    the spare space), a border in pixels and the flags below. The manager owns its item records and
    the nested managers, never the components, which stay owned by the dialog. Integer divisions
    round toward zero. Message thread only; not copyable.
*/
class ZelLayoutManager
{
public:
    enum ItemFlags
    {
        Centre = 0x0001,
        BorderLeft = 0x0010,
        BorderRight = 0x0020,
        BorderTop = 0x0040,
        BorderBottom = 0x0080,
        AllBorders = 0x00F0,
        CentreHorizontally = 0x0100,
        AlignRight = 0x0200,
        AlignBottom = 0x0400,
        CentreVertically = 0x0800,
        Expand = 0x2000,
        KeepAspectRatio = 0x4000,
        FixedMinimumSize = 0x8000
    };

    /** A width and a height in pixels. */
    struct Size
    {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    /** An item's view of a component: its minimum and best size, and its placement. The component
        is not owned. */
    class ComponentLayout
    {
    public:
        /** Stores the component and its current size as the minimum; when GetMinSize then differs
            from the current size (a zero dimension takes the best size's), resizes the component to
            it. */
        explicit ComponentLayout(juce::Component* component);
        virtual ~ComponentLayout();

        ComponentLayout(const ComponentLayout&) = delete;
        ComponentLayout& operator=(const ComponentLayout&) = delete;

        juce::Component* GetComponent() const { return component_; }
        void SetMinSize(int width, int height);
        /** The component's current size. */
        Size GetSize() const;
        /** The stored minimum when its width is non-zero and its height positive; otherwise the
            stored minimum with each zero dimension replaced by the best size's. */
        Size GetMinSize() const;
        /** The current size, or CalcBestSize when that is 0 x 0; each dimension raised to the
            stored minimum. */
        Size GetBestSize() const;
        /** The size the component's kind asks for: labels and combo boxes from their texts in the
            look and feel's fonts, buttons from the look and feel, text editors 500 (multi-line) or
            100 wide, anything else 100 x 24. */
        Size CalcBestSize() const;
        /** Sets the bounds; an inc/dec slider also gets its text box sized to the space between
            its buttons (width - 2 x height by height). */
        void SetBounds(int x, int y, int width, int height);

    private:
        juce::Component* component_;
        Size minSize_;
    };

    /** One entry of a manager: a component or a nested manager with its proportion, flags and
        border, and where it was placed last. */
    class ItemLayout
    {
    public:
        enum Kind
        {
            None = 0,
            ComponentItem = 1,
            ManagerItem = 2
        };

        /** An item that owns the nested manager. */
        ItemLayout(ZelLayoutManager* manager, int proportion, int flags, int border);
        /** An item for the component (not owned). */
        ItemLayout(juce::Component* component, int proportion, int flags, int border);
        virtual ~ItemLayout();

        ItemLayout(const ItemLayout&) = delete;
        ItemLayout& operator=(const ItemLayout&) = delete;

        /** Updates the minimum size (from the component, or the nested manager's CalcMin) and
            returns GetMinSizeWithBorder. */
        virtual Size CalcMin();
        /** Places the item in the rectangle: the keep-aspect adjustment, then the borders. */
        virtual void SetDimension(int x, int y, int width, int height);
        /** The current size plus the border of each border flag. */
        virtual Size GetSize() const;

        /** Deletes the nested manager or the component layout; kind None. */
        void Reset();
        void SetLayoutManager(ZelLayoutManager* manager);
        void SetComponent(juce::Component* component);
        bool IsShown() const;
        void Show(bool show);
        /** The minimum size, a non-zero dimension grown by the border of each of its border flags. */
        Size GetMinSizeWithBorder() const;

        int GetKind() const { return kind_; }
        ComponentLayout* GetComponentLayout() const { return componentLayout_; }
        ZelLayoutManager* GetLayoutManager() const { return manager_; }
        int GetFlags() const { return flags_; }
        int GetProportion() const { return proportion_; }
        int GetBorder() const { return border_; }
        float GetAspectRatio() const { return aspectRatio_; }
        Size GetMinSize() const { return minSize_; }
        /** The last placed position, before the borders. */
        juce::Point<int> GetPosition() const { return position_; }
        /** The last placed rectangle, after the borders. */
        juce::Rectangle<int> GetPlacedRect() const { return placed_; }

    private:
        int kind_ = None;
        ComponentLayout* componentLayout_ = nullptr;
        ZelLayoutManager* manager_ = nullptr;
        int flags_ = 0;
        int proportion_ = 0;
        int border_ = 0;
        float aspectRatio_ = 0.0f;
        juce::Point<int> position_;
        Size minSize_;
        juce::Rectangle<int> placed_;
    };

    ZelLayoutManager();
    /** Deletes every item, last first (nested managers with them, never components). */
    virtual ~ZelLayoutManager();

    ZelLayoutManager(const ZelLayoutManager&) = delete;
    ZelLayoutManager& operator=(const ZelLayoutManager&) = delete;

    /** Places the items in the area last given to SetDimension. */
    virtual void RecalcSizes() = 0;
    /** The minimum size of the items together. */
    virtual Size CalcMin() = 0;
    /** Inserts the item before the entry at the index when it lies within 0 to count - 1, else
        appends it; takes ownership. Returns the nested manager of a manager item, else this. */
    virtual ZelLayoutManager* Insert(int index, ItemLayout* item);
    /** Shows or hides every item. */
    virtual void Show(bool show);
    /** True when at least one item is shown. */
    virtual bool IsShown() const;

    /** Appends an item owning the nested manager; returns the nested manager to fill next. */
    ZelLayoutManager* Add(ZelLayoutManager* manager, int proportion, int flags, int border);
    /** Appends an item for the component; returns this manager. */
    ZelLayoutManager* Add(juce::Component* component, int proportion, int flags, int border);
    ZelLayoutManager* Append(ItemLayout* item);
    /** Stores the area, runs CalcMin, then RecalcSizes. */
    void SetDimension(int x, int y, int width, int height);

    Size GetSize() const { return size_; }
    juce::Point<int> GetPosition() const { return position_; }
    int GetItemCount() const { return items_.size(); }
    ItemLayout* GetItem(int index) const { return items_[index]; }

protected:
    juce::Array<ItemLayout*> items_;
    Size size_;
    juce::Point<int> position_;
};
