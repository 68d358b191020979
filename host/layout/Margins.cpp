// The margins of a page (0x513, persistent).
//
// Stored form: left, top, right and bottom (reals).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IMargins.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class Margins final : public CPMUnknown<IMargins> {
public:
  explicit Margins(IPMUnknown* boss) : CPMUnknown(boss) {}

  void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const override {
    // Each pointer may be null, so a caller can ask for just the sides it needs.
    if (left) *left = values_[0];
    if (top) *top = values_[1];
    if (right) *right = values_[2];
    if (bottom) *bottom = values_[3];
  }

  void SetMargins(PMReal left, PMReal top, PMReal right, PMReal bottom) override {
    // Comes before the first change, as in the other persistent setters here, and runs even if the
    // values stay the same.
    PreDirty();
    values_[0] = left;
    values_[1] = top;
    values_[2] = right;
    values_[3] = bottom;
  }

  // One call serves reading and writing, so the array order is the stored order; changing an index
  // would swap sides in existing data.
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReal(values_, 4); }

private:
  PMReal values_[4] = {36, 36, 36, 36};
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Margins, kMarginsImpl);

}  // namespace hs
