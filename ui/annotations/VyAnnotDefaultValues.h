#pragma once
// The look of new annotation shapes.

#include "commonZi/Annotations/VyAnnotColour.h"

#include <cstdint>
#include <memory>

class VyAnnotDefaultValuesImplement;

/**
    Line width, text size and the line, background and text colours that new shapes take. Each
    colour is kept both as four components (0 to 1) and packed as ARGB (alpha << 24 | red << 16 |
    green << 8 | blue), each channel the component × 255 truncated; unpacking gives channel / 255.
    Every setter updates both forms and saves through the back end only when asked. A new instance
    loads what its back end keeps (the process-wide one: the session's preferences, when there is a
    session workspace). Main thread only; only the first creation of the instance is guarded.
*/
class VyAnnotDefaultValues
{
public:
    /** Built on first use, with the session preferences as its back end. */
    static VyAnnotDefaultValues& GetInstance();

    /** The built-in values, then the back end's Load. */
    explicit VyAnnotDefaultValues(std::unique_ptr<VyAnnotDefaultValuesImplement> implementation);
    virtual ~VyAnnotDefaultValues();

    VyAnnotDefaultValues(const VyAnnotDefaultValues&) = delete;
    VyAnnotDefaultValues& operator=(const VyAnnotDefaultValues&) = delete;

    /** Hands the values to the back end. */
    void Save();

    double GetLineWidth() const { return lineWidth_; }
    double GetFontSize() const { return fontSize_; }
    const VyAnnotColour& GetLineColour() const { return lineColour_; }
    std::uint32_t GetLineColourPacked() const { return lineColourPacked_; }
    const VyAnnotColour& GetBackgroundColour() const { return backgroundColour_; }
    std::uint32_t GetBackgroundColourPacked() const { return backgroundColourPacked_; }
    const VyAnnotColour& GetTextColour() const { return textColour_; }
    std::uint32_t GetTextColourPacked() const { return textColourPacked_; }

    void SetLineWidth(double width, bool save);
    void SetFontSize(double size, bool save);
    void SetLineColour(const VyAnnotColour& colour, bool save);
    void SetLineColour(std::uint32_t packed, bool save);
    void SetBackgroundColour(const VyAnnotColour& colour, bool save);
    void SetBackgroundColour(std::uint32_t packed, bool save);
    void SetTextColour(const VyAnnotColour& colour, bool save);
    void SetTextColour(std::uint32_t packed, bool save);

    /** Each channel the component × 255, truncated. */
    static std::uint32_t Pack(const VyAnnotColour& colour);
    /** Each component the channel / 255. */
    static VyAnnotColour Unpack(std::uint32_t packed);

private:
    void SaveIf(bool save);
    /** Both forms of a colour. */
    void StoreColour(VyAnnotColour& colour, std::uint32_t& packed, const VyAnnotColour& value,
                     std::uint32_t packedValue, bool save);

    std::unique_ptr<VyAnnotDefaultValuesImplement> implementation_;
    double lineWidth_ = 1.0;
    double fontSize_ = 12.0;
    VyAnnotColour lineColour_{0, 0, 0, 1};
    std::uint32_t lineColourPacked_ = 0xFF000000u;
    VyAnnotColour backgroundColour_{1, 1, 1, 1};
    std::uint32_t backgroundColourPacked_ = 0xFFFFFFFFu;
    VyAnnotColour textColour_{0, 0, 0, 1};
    std::uint32_t textColourPacked_ = 0xFF000000u;
};
