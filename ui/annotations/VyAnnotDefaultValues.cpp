/*
 * Keeps the look of new shapes in memory and hands it to a replaceable back end. The constructor
 * lets the back end fill the values through the public setters. Later a setter changes the memory
 * first and then, if asked, saves the whole set rather than the one value. The colour setters meet
 * in StoreColour, so the component and packed forms change together.
 */
#include "ui/annotations/VyAnnotDefaultValues.h"

#include "ui/annotations/VyAnnotDefaultValuesInDesignImpl.h"

VyAnnotDefaultValues& VyAnnotDefaultValues::GetInstance()
{
    static VyAnnotDefaultValues instance(std::make_unique<VyAnnotDefaultValuesInDesignImpl>());
    return instance;
}

VyAnnotDefaultValues::VyAnnotDefaultValues(std::unique_ptr<VyAnnotDefaultValuesImplement> implementation)
    : implementation_(std::move(implementation))
{
    // The members already hold the built-in values here, so whatever the back end does not load
    // keeps them. Load must work on the object it is given: calling GetInstance from it would
    // re-enter the static's initialisation.
    if (implementation_)
        implementation_->Load(*this);
}

VyAnnotDefaultValues::~VyAnnotDefaultValues() = default;

void VyAnnotDefaultValues::Save()
{
    if (implementation_)
        implementation_->Save(*this);
}

void VyAnnotDefaultValues::SaveIf(bool save)
{
    if (save)
        Save();
}

std::uint32_t VyAnnotDefaultValues::Pack(const VyAnnotColour& colour)
{
    // A component outside 0..1 (or not a number, from a damaged preference) gives the nearest end.
    const auto channel = [](double component) -> std::uint32_t {
        // The negated test also catches NaN, for which every comparison is false.
        if (!(component > 0))
            return 0;
        return component >= 1 ? 255u : static_cast<std::uint32_t>(component * 255);
    };
    return channel(colour.alpha) << 24 | channel(colour.red) << 16 | channel(colour.green) << 8 | channel(colour.blue);
}

VyAnnotColour VyAnnotDefaultValues::Unpack(std::uint32_t packed)
{
    const auto component = [packed](int shift) { return static_cast<double>((packed >> shift) & 0xFFu) / 255; };
    // Red, green, blue, then alpha, the field order of the colour, although alpha is the top byte:
    // 0x80FF0000 gives red 1 and alpha about 0.502.
    return {component(16), component(8), component(0), component(24)};
}

void VyAnnotDefaultValues::SetLineWidth(double width, bool save)
{
    lineWidth_ = width;
    SaveIf(save);
}

void VyAnnotDefaultValues::SetFontSize(double size, bool save)
{
    fontSize_ = size;
    SaveIf(save);
}

void VyAnnotDefaultValues::StoreColour(VyAnnotColour& colour, std::uint32_t& packed, const VyAnnotColour& value,
                                       std::uint32_t packedValue, bool save)
{
    colour = value;
    packed = packedValue;
    SaveIf(save);
}

void VyAnnotDefaultValues::SetLineColour(const VyAnnotColour& colour, bool save)
{
    StoreColour(lineColour_, lineColourPacked_, colour, Pack(colour), save);
}

void VyAnnotDefaultValues::SetLineColour(std::uint32_t packed, bool save)
{
    // The packed value is stored as given instead of being packed again, so truncation cannot
    // alter it.
    StoreColour(lineColour_, lineColourPacked_, Unpack(packed), packed, save);
}

void VyAnnotDefaultValues::SetBackgroundColour(const VyAnnotColour& colour, bool save)
{
    StoreColour(backgroundColour_, backgroundColourPacked_, colour, Pack(colour), save);
}

void VyAnnotDefaultValues::SetBackgroundColour(std::uint32_t packed, bool save)
{
    StoreColour(backgroundColour_, backgroundColourPacked_, Unpack(packed), packed, save);
}

void VyAnnotDefaultValues::SetTextColour(const VyAnnotColour& colour, bool save)
{
    StoreColour(textColour_, textColourPacked_, colour, Pack(colour), save);
}

void VyAnnotDefaultValues::SetTextColour(std::uint32_t packed, bool save)
{
    StoreColour(textColour_, textColourPacked_, Unpack(packed), packed, save);
}
