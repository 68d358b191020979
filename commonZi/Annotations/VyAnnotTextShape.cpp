/*
 * Wraps a note's text into lines that fit its box, draws box and text, and handles hits and
 * resizing. Resizing and the setters of text, font size, line width and extent go through
 * WillChangeLayout, which notifies the owner and marks the lines stale. Draw then runs Layout,
 * because measuring text needs a drawing context. Lines are ranges into the text, so they hold
 * only until it changes.
 */
#include "commonZi/Annotations/VyAnnotTextShape.h"

#include "common/VySerializer.h"
#include "commonZi/Annotations/VyAnnotPlaceData.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHandleTolerance = 6;
constexpr double kHandleSize = 6;
constexpr std::size_t kAverageSample = 10;

} // namespace

VyAnnotTextShape::VyAnnotTextShape(double x, double y, double width, double height)
    : VyAnnotShape(kTextKind, x, y), width_(width), height_(height)
{
}

bool VyAnnotTextShape::Write(VySerializer& out) const
{
    return VyAnnotShape::Write(out) && out.WriteUInt32(kTextRecordVersion) &&
           out.WriteDouble(width_) && out.WriteDouble(height_) &&
           WriteColour(out, backgroundColour_) && out.WriteDouble(fontSize_) &&
           out.WriteWString(text_) && WriteColour(out, textColour_);
}

bool VyAnnotTextShape::Read(VySerializer& in)
{
    std::uint32_t version = 0;
    double fontSize = 0;
    std::wstring text;
    if (!VyAnnotShape::Read(in) || !in.ReadUInt32(&version) || !in.ReadDouble(&width_) ||
        !in.ReadDouble(&height_) || !ReadColour(in, backgroundColour_) || !in.ReadDouble(&fontSize))
        return false;
    // The setters also mark the layout dirty, which the next Draw needs because width_ and height_
    // were read straight into the fields.
    SetFontSize(fontSize);
    if (!in.ReadWString(text))
        return false;
    SetText(text);
    return ReadColour(in, textColour_);
}

void VyAnnotTextShape::Draw(VyDrawContext& context)
{
    if (layoutDirty_)
        Layout(context);
    double x = 0, y = 0, width = 0, height = 0;
    GetBounds(x, y, width, height);
    context.SetColour(backgroundColour_.red, backgroundColour_.green, backgroundColour_.blue,
                      backgroundColour_.alpha);
    context.FillRect(x, y, width, height);
    const VyAnnotColour& line = GetColour();
    context.SetColour(line.red, line.green, line.blue, line.alpha);
    context.SetLineWidth(lineWidth_);
    context.StrokeRect(x, y, x + width, y + height);
    context.SetColour(textColour_.red, textColour_.green, textColour_.blue, textColour_.alpha);
    // Half the outline plus 5 of padding on each side, the same total that LayoutParagraph
    // subtracts. A line width of 2 gives an inset of 6, so a box 100 wide leaves 88 for text.
    const double inset = lineWidth_ * 0.5 + 5;
    double baseline = inset;
    for (const Line& each : lines_) {
        if (each.length == 0)
            continue;
        baseline += each.height;
        const std::wstring part = text_.substr(static_cast<std::size_t>(each.start),
                                               static_cast<std::size_t>(each.length));
        context.DrawText(fontSize_, part.c_str(), x + inset, y + baseline);
    }
}

void VyAnnotTextShape::DrawSelection(VyDrawContext& context)
{
    double x = 0, y = 0, width = 0, height = 0;
    GetBounds(x, y, width, height);
    DrawFrame(context, x, y, width, height);
    const double half = kHandleSize / 2;
    const double xs[] = {x, x + width / 2, x + width};
    const double ys[] = {y, y + height / 2, y + height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const double hx = xs[column];
            const double hy = ys[row];
            context.SetRGBColour(1, 1, 1);
            context.FillRect(hx - half, hy - half, kHandleSize, kHandleSize);
            context.SetRGBColour(0, 0, 1);
            context.SetLineWidth(0);
            context.StrokeRect(hx - half, hy - half, hx + half, hy + half);
        }
    }
}

bool VyAnnotTextShape::HitTest(double px, double py, int& handle)
{
    const double x = x_, y = y_, w = width_, h = height_;
    // The order fixes the handle numbers that ResizeByHandle expects: row by row from the top
    // left, leaving out the centre.
    const double handles[8][2] = {{x, y},         {x + w / 2, y},     {x + w, y},
                                  {x, y + h / 2}, {x + w, y + h / 2}, {x, y + h},
                                  {x + w / 2, y + h}, {x + w, y + h}};
    // Handles are tested before the body, and the first match wins. On a box 10 wide at (0, 0),
    // the point (5, 0) is within 6 of the top-left corner and gives handle 1, not 2.
    for (int i = 0; i < 8; ++i) {
        if (std::fabs(px - handles[i][0]) <= kHandleTolerance &&
            std::fabs(py - handles[i][1]) <= kHandleTolerance) {
            handle = i + 1;
            return true;
        }
    }
    if (px >= x && px <= x + w && py >= y && py <= y + h) {
        handle = 9;
        return true;
    }
    handle = 0;
    return false;
}

void VyAnnotTextShape::Normalize()
{
    if (width_ >= 0 && height_ >= 0)
        return;
    WillChange();
    // Locals are needed because GetBounds reads the fields being replaced. An x of 50 with width
    // -20 becomes 30 with width 20. The lines stay valid, since layout uses absolute extents.
    double x = 0, y = 0, width = 0, height = 0;
    GetBounds(x, y, width, height);
    x_ = x, y_ = y, width_ = width, height_ = height;
}

void VyAnnotTextShape::GetBoundsWithMargin(double& x, double& y, double& width, double& height)
{
    GetBounds(x, y, width, height);
    // The margin is at least 3, half a handle, so the area also covers the handle squares
    // DrawSelection centres on the edges.
    WidenByMargin(x, y, width, height);
}

void VyAnnotTextShape::GetBounds(double& x, double& y, double& width, double& height)
{
    x = width_ < 0 ? x_ + width_ : x_;
    y = height_ < 0 ? y_ + height_ : y_;
    width = std::fabs(width_);
    height = std::fabs(height_);
}

void VyAnnotTextShape::MoveBy(double dx, double dy)
{
    WillChange();
    x_ += dx;
    y_ += dy;
}

void VyAnnotTextShape::ResizeByHandle(double dx, double dy, int handle,
                                      const VyAnnotPlaceData& place)
{
    // Each call starts again from the drag's first geometry, so dx and dy are totals since then.
    // Position and bounds describe the same corner only if the extent was not negative when they
    // were taken.
    const double x0 = place.position.GetX();
    const double y0 = place.position.GetY();
    const double w0 = place.bounds.width;
    const double h0 = place.bounds.height;
    if (handle < 1 || handle > 8)
        return;
    WillChangeLayout();
    switch (handle) {
    case 1:
        // What is added to the position is taken off the size, which holds the opposite corner
        // still. From (10, 20) at 100 by 50, dx 5 and dy -10 give (15, 10) at 95 by 60; the bottom
        // right stays at (110, 70).
        x_ = x0 + dx, y_ = y0 + dy, width_ = w0 - dx, height_ = h0 - dy;
        break;
    case 2:
        y_ = y0 + dy, height_ = h0 - dy;
        break;
    case 3:
        y_ = y0 + dy, width_ = w0 + dx, height_ = h0 - dy;
        break;
    case 4:
        x_ = x0 + dx, width_ = w0 - dx;
        break;
    case 5:
        width_ = w0 + dx;
        break;
    case 6:
        x_ = x0 + dx, width_ = w0 - dx, height_ = h0 + dy;
        break;
    case 7:
        height_ = h0 + dy;
        break;
    case 8:
        width_ = w0 + dx, height_ = h0 + dy;
        break;
    }
}

void VyAnnotTextShape::SetLineWidth(double width)
{
    WillChangeLayout();
    lineWidth_ = width;
}

void VyAnnotTextShape::SetWidth(double width)
{
    WillChangeLayout();
    width_ = width;
}

void VyAnnotTextShape::SetHeight(double height)
{
    WillChangeLayout();
    height_ = height;
}

void VyAnnotTextShape::SetText(const std::wstring& text)
{
    WillChangeLayout();
    text_ = text;
}

void VyAnnotTextShape::SetText(const wchar_t* text)
{
    SetText(std::wstring(text != nullptr ? text : L""));
}

void VyAnnotTextShape::SetFontSize(double size)
{
    WillChangeLayout();
    fontSize_ = size;
}

void VyAnnotTextShape::SetBackgroundColour(double red, double green, double blue, double alpha)
{
    SetBackgroundColour(VyAnnotColour{red, green, blue, alpha});
}

void VyAnnotTextShape::SetBackgroundColour(const VyAnnotColour& colour)
{
    WillChange();
    backgroundColour_ = colour;
}

void VyAnnotTextShape::SetTextColour(double red, double green, double blue, double alpha)
{
    SetTextColour(VyAnnotColour{red, green, blue, alpha});
}

void VyAnnotTextShape::SetTextColour(const VyAnnotColour& colour)
{
    WillChange();
    textColour_ = colour;
}

void VyAnnotTextShape::WillChangeLayout()
{
    WillChange();
    layoutDirty_ = true;
}

void VyAnnotTextShape::Layout(VyDrawContext& context)
{
    lines_.clear();
    // Cleared even when the text turns out not to fit, so Draw does not retry until something
    // changes.
    layoutDirty_ = false;
    double y = 0;
    std::size_t begin = 0;
    while (!text_.empty()) {
        std::size_t end = text_.find(L'\n', begin);
        if (end == std::wstring::npos)
            end = text_.size();
        if (!LayoutParagraph(context, begin, end, y) || end == text_.size())
            return;
        begin = end + 1;
    }
}

bool VyAnnotTextShape::LayoutParagraph(VyDrawContext& context, std::size_t begin, std::size_t end,
                                       double& y)
{
    const double available = std::fabs(width_) - (lineWidth_ + 10);
    const double availableHeight = std::fabs(height_) - (lineWidth_ + 10);
    // The negated tests also catch NaN. Returning false ends the whole layout, not just this
    // paragraph.
    if (!(available > 0) || !(availableHeight > 0))
        return false;

    // The guess of characters a line holds comes from the text's first characters, whatever the
    // paragraph; a paragraph at the very start has no sample and so no lines.
    const std::size_t sample = std::min(end, kAverageSample);
    double sampleWidth = 0, lineHeight = 0;
    Measure(context, 0, sample, sampleWidth, lineHeight);
    const double average = sample == 0 ? 0 : sampleWidth / static_cast<double>(sample);
    if (average == 0)
        return true;
    // With 88 available and an average of 5.5 the guess is 16 characters. Below one character this
    // paragraph gets no line.
    const double guess = available / average;
    if (!(guess >= 1))
        return true;
    // The comparison comes before the cast because converting a double too large for size_t is
    // undefined.
    std::size_t count = guess >= static_cast<double>(end) ? end : static_cast<std::size_t>(guess);
    if (count > 1 && text_[count - 1] == L' ')
        --count;

    if (begin == end) {
        lines_.push_back({static_cast<std::int64_t>(begin), 0, lineHeight});
        return true;
    }
    while (begin < end) {
        std::size_t stop = end;
        // The guess is extended to the next space at or after its last character, or to the
        // paragraph's end, so words stay whole. With begin 0 and count 16 the search starts at
        // index 15.
        if (begin + count - 1 <= end - 1) {
            const std::size_t space = text_.find(L' ', begin + count - 1);
            stop = space < end ? space : end;
        }
        double width = 0, height = 0;
        Measure(context, begin, stop, width, height);
        // Lines already stored are kept, and false stops the layout of later paragraphs too.
        if (y + height > availableHeight)
            return false;
        y += height;
        if (available > width) {
            // The guess was too short, so words are added one at a time while the line stays
            // strictly narrower than the available width.
            while (stop < end) {
                const std::size_t space = text_.find(L' ', stop + 1);
                const std::size_t candidate = space < end ? space : end;
                double candidateWidth = 0, candidateHeight = 0;
                Measure(context, begin, candidate, candidateWidth, candidateHeight);
                if (!(candidateWidth < available))
                    break;
                stop = candidate;
            }
        } else if (begin < stop) {
            double candidateWidth = width;
            // The guess was too long, so the line drops back to the previous space until it fits.
            // A single word wider than the box has no such space and ends the layout, as words are
            // never split.
            while (candidateWidth > available) {
                const std::size_t space = stop > begin + 1 ? text_.rfind(L' ', stop - 1)
                                                           : std::wstring::npos;
                if (space == std::wstring::npos || space <= begin)
                    return false;
                stop = space;
                double candidateHeight = 0;
                candidateWidth = 0;
                Measure(context, begin, stop, candidateWidth, candidateHeight);
            }
        }
        // An empty range would leave begin in place and repeat forever.
        if (stop <= begin)
            return false;
        lines_.push_back({static_cast<std::int64_t>(begin), static_cast<std::int64_t>(stop - begin),
                          height});
        begin = stop;
        // Spaces at the break are skipped so the next line starts with a word; the paragraph's
        // last character is kept even when it is a space.
        while (begin < end - 1 && text_[begin] == L' ')
            ++begin;
    }
    return true;
}

void VyAnnotTextShape::Measure(VyDrawContext& context, std::size_t begin, std::size_t end,
                               double& width, double& height) const
{
    const std::wstring part = text_.substr(begin, end - begin);
    context.MeasureText(fontSize_, part.c_str(), width, height);
}
