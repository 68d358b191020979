#pragma once
// The text note: a box with wrapped text.

#include "commonZi/Annotations/VyAnnotShape.h"

#include <cstdint>
#include <string>
#include <vector>

/**
    A text note (kind 1): a filled, outlined box whose text is wrapped into lines at spaces and
    split into paragraphs at line feeds. Width and height may be negative while a tool drags;
    GetBounds reports them positive and Normalize stores that.

    The lines are laid out on the next Draw after the text, the size or the line width changed, by
    measuring on the drawing context; a paragraph that does not fit vertically ends the layout.
    Eight handles around the box resize it. After the shape record the note stores a record version
    (1, ignored on reading), its size, background colour, font size, text and text colour. Not
    copyable; main thread only.
*/
class VyAnnotTextShape : public VyAnnotShape
{
public:
    /** One laid-out line: a range of the text and its height. */
    struct Line
    {
        std::int64_t start = 0;
        std::int64_t length = 0;
        double height = 0;

        bool operator==(const Line&) const = default;
    };

    static constexpr std::uint32_t kTextRecordVersion = 1;

    VyAnnotTextShape(double x, double y, double width, double height);

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    /** Lays out when needed; box, outline, then the non-empty lines. */
    void Draw(VyDrawContext& context) override;
    /** The frame, then eight 6 x 6 handles. */
    void DrawSelection(VyDrawContext& context) override;
    /** Handles 1 to 8 with a tolerance of 6 (inclusive), then 9 inside; uses the stored extent as
        it is. */
    bool HitTest(double x, double y, int& handle) override;
    void Normalize() override;
    void GetBoundsWithMargin(double& x, double& y, double& width, double& height) override;
    void GetBounds(double& x, double& y, double& width, double& height) override;
    void MoveBy(double dx, double dy) override;
    void ResizeByHandle(double dx, double dy, int handle, const VyAnnotPlaceData& place) override;
    void SetLineWidth(double width) override;

    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    void SetWidth(double width);
    void SetHeight(double height);
    const std::wstring& GetText() const { return text_; }
    void SetText(const std::wstring& text);
    /** A null text sets an empty one. */
    void SetText(const wchar_t* text);
    double GetFontSize() const { return fontSize_; }
    void SetFontSize(double size);
    const VyAnnotColour& GetBackgroundColour() const { return backgroundColour_; }
    void SetBackgroundColour(double red, double green, double blue, double alpha);
    void SetBackgroundColour(const VyAnnotColour& colour);
    const VyAnnotColour& GetTextColour() const { return textColour_; }
    void SetTextColour(double red, double green, double blue, double alpha);
    void SetTextColour(const VyAnnotColour& colour);

    /** The lines of the last layout. */
    const std::vector<Line>& GetLines() const { return lines_; }
    bool IsLayoutDirty() const { return layoutDirty_; }
    /** Lays the text out again on the context's measurements and clears the dirty flag. */
    void Layout(VyDrawContext& context);

private:
    /** Lays out the paragraph [begin, end) below y; false when it does not fit. */
    bool LayoutParagraph(VyDrawContext& context, std::size_t begin, std::size_t end, double& y);
    /** Width and height of the text range [begin, end). */
    void Measure(VyDrawContext& context, std::size_t begin, std::size_t end, double& width,
                 double& height) const;
    /** Tells the owner of a change to come that needs a new layout, and marks the layout dirty. */
    void WillChangeLayout();

    double width_;
    double height_;
    std::wstring text_;
    double fontSize_ = 12;
    std::vector<Line> lines_;
    VyAnnotColour backgroundColour_{1, 1, 1, 1};
    VyAnnotColour textColour_{0, 0, 0, 1};
    bool layoutDirty_ = true;
};
