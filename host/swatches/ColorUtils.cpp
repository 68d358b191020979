// Converting colours to RGB (0x16107).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/swatches/IColorUtils.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

PMReal Clamp(PMReal value) { return std::clamp(value, 0.0, 1.0); }

// CIE Lab (D50) to sRGB: Lab → XYZ (D50) → XYZ (D65, Bradford) → linear sRGB → gamma.
std::vector<PMReal> LabToRGB(PMReal lightness, PMReal a, PMReal b) {
  // Undoes the Lab encoding. For white (L 100, a and b 0), fy = 116 / 116 = 1 and fx and fz are
  // also 1, which gives the D50 white point 0.96422, 1, 0.82521.
  const PMReal fy = (lightness + 16) / 116;
  const PMReal fx = fy + a / 500;
  const PMReal fz = fy - b / 200;
  // Cubes values above 6/29 and uses the straight segment of the Lab curve below it.
  auto inverse = [](PMReal t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  const PMReal x50 = 0.96422 * inverse(fx), y50 = inverse(fy), z50 = 0.82521 * inverse(fz);
  const PMReal x = 0.9555766 * x50 - 0.0230393 * y50 + 0.0631636 * z50;
  const PMReal y = -0.0282895 * x50 + 1.0099416 * y50 + 0.0210077 * z50;
  const PMReal z = 0.0122982 * x50 - 0.0204830 * y50 + 1.3299098 * z50;
  // Rounded to four places, so that the white point comes out as white.
  auto gamma = [](PMReal v) {
    // Clamping comes last, so colours outside sRGB are cut to the nearest limit in each channel.
    return Clamp(std::round((v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055) * 10000) / 10000);
  };
  return {gamma(3.2404542 * x - 1.5371385 * y - 0.4985314 * z), gamma(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
          gamma(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

class ColorUtils final : public CPMUnknown<IColorUtils> {
public:
  explicit ColorUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 ConvertToRGB(int32 colorSpace, const std::vector<PMReal>& c, const UIDRef&, std::vector<PMReal>& rgb) const override {
    switch (colorSpace) {
      case kColorSpaceCMYK:
        if (c.size() < 4) return kFalse;
        // With c = 0.2 and k = 0.5, red is 0.8 * 0.5 = 0.4.
        rgb = {Clamp((1 - c[0]) * (1 - c[3])), Clamp((1 - c[1]) * (1 - c[3])), Clamp((1 - c[2]) * (1 - c[3]))};
        return kTrue;
      case kColorSpaceLab:
        if (c.size() < 3) return kFalse;
        // Components are stored as 0..1: L 0.5 becomes 50, and 128/255 becomes 0, the neutral a or
        // b.
        rgb = LabToRGB(c[0] * 100, c[1] * 255 - 128, c[2] * 255 - 128);
        return kTrue;
      case kColorSpaceGray:
        if (c.empty()) return kFalse;
        // The component is an amount of ink: 0.25 gives 0.75 in all three channels.
        rgb = {Clamp(1 - c[0]), Clamp(1 - c[0]), Clamp(1 - c[0])};
        return kTrue;
      // RGB input ends here too, with rgb left unchanged.
      default: return kFalse;
    }
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ColorUtils, kColorUtilsImpl);

}  // namespace hs
