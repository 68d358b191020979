#pragma once
// The one source of font faces for composition, the layout view and every export (host-internal).

#include "host/base/HostTypes.h"
#include "host/fonts/detail/FontFace.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hs::fonts {

// Finds the faces of font families through fontconfig. A family is installed when fontconfig
// lists a face of that family name (OpenType or TrueType files only: the faces MuPDF can embed),
// or when it is one of the names documents use for the PostScript base fonts and the machine has
// its metric-compatible URW face (Debian's fonts-urw-base35): "Arial" and "Helvetica" are set in
// Nimbus Sans, "Times New Roman" and "Times" in Nimbus Roman, "Courier New" and "Courier" in
// Nimbus Mono PS, and so on (see kMetricNames). Within a family, the face of the nearest weight
// and slant the style name asks for is taken ("Bold Italic": bold and italic; "Light", "Medium",
// "Semibold", "Black" by weight).
//
// The substitution rule for a family the machine lacks: its text is set in the default family
// ("Times New Roman") in the face of the same weight and slant. Thread-safe; faces live as long
// as anyone holds them.
class FontSource {
public:
  static FontSource& Shared();

  static constexpr const char* kDefaultFamily = "Times New Roman";

  bool IsInstalled(std::string_view family);
  // Whether the installed family has a face of the style: one of that style name, or for the
  // standard names ("Regular", "Bold", "Italic", "Bold Italic", "Oblique", ...) one of that
  // weight class and slant.
  bool HasStyle(std::string_view family, std::string_view style);
  // The face of the family and style when the family is installed, else null.
  std::shared_ptr<const FontFace> InstalledFace(std::string_view family, std::string_view style);
  // The face text in that family and style is set in: the family's own, or by the substitution
  // rule; null only when the machine has no usable font at all.
  std::shared_ptr<const FontFace> FaceFor(std::string_view family, std::string_view style);
  // The face that sets a character the face lacks: the first face fontconfig sorts nearest to the
  // face's family, weight and slant whose coverage (charset) holds the character, as desktop text
  // stacks fall back; null when no usable face on the machine has it (the journal says so once
  // for each character).
  std::shared_ptr<const FontFace> FallbackFor(const FontFace& face, char32_t code);

private:
  struct Candidate {
    std::string file;
    int32 index = 0;
    int weight = 80;
    int slant = 0;
    std::string style;
  };

  // The faces fontconfig lists for the machine's family name (cached).
  const std::vector<Candidate>& CandidatesOf(const std::string& machineFamily);
  std::shared_ptr<const FontFace> Open(const Candidate& candidate);

  std::mutex lock_;
  bool initialised_ = false;
  std::map<std::string, std::vector<Candidate>> candidates_;
  std::map<std::pair<std::string, int32>, std::shared_ptr<const FontFace>> faces_;
  // By a face's family and style: the faces fontconfig sorts nearest to it with their coverage
  // (fontconfig's own character sets), and the fallback found for each character.
  struct Fallbacks {
    std::vector<std::pair<Candidate, void*>> sorted;
    std::map<char32_t, std::shared_ptr<const FontFace>> chosen;
  };
  std::map<std::string, Fallbacks> fallbacks_;
};

// The machine's family that sets text of the family name: the URW face of a PostScript base font
// name ("Arial" gives "Nimbus Sans"), or the name itself.
std::string MachineFamilyOf(std::string_view family);

}  // namespace hs::fonts
