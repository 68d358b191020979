/*
 * Changes and streams the session's preference values. The setters pass through three helpers that
 * compare, announce the change to the host and then store, so setting an equal value announces
 * nothing. Streaming uses one routine for both directions, with a small helper that fills in the
 * fields a short stream does not hold.
 */
#include "InDesignModel/ContentManager/CVyKelPreferences.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <cmath>

HS_REGISTER_PERSISTENT_IMPLEMENTATION(CVyKelPreferences, kCVyKelPreferencesImpl);

namespace {

constexpr double kTolerance = 1e-8;

// A NaN on either side makes the comparison false, so it counts as a change and is stored again.
bool Same(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

// One field in the stored order: transferred, or, when a reading stream has run out of data
// before or while reading it, given its absent value. (A host stream reports the end only when a
// read finds too few bytes, so the first missing field is caught after its read.)
class FieldTransfer
{
public:
    explicit FieldTransfer(hs::IPMStream& stream) : stream_(stream) {}

    void Bool(bool& field, bool absent)
    {
        if (AtEnd()) {
            field = absent;
            return;
        }
        hs::bool16 value = field ? hs::kTrue : hs::kFalse;
        stream_.XferBool(value);
        field = AtEnd() ? absent : value != hs::kFalse;
    }
    void Real(double& field, double absent)
    {
        if (AtEnd()) {
            field = absent;
            return;
        }
        hs::PMReal value = field;
        stream_.XferReal(value);
        field = AtEnd() ? absent : value;
    }
    void Colour(CVyKelPreferences::Colour& field, const CVyKelPreferences::Colour& absent)
    {
        if (AtEnd()) {
            field = absent;
            return;
        }
        hs::PMReal values[4] = {field[0], field[1], field[2], field[3]};
        stream_.XferReal(values, 4);
        // A colour is taken whole or not at all: if the data stops after two of the four
        // components, those two are dropped and the absent colour is used.
        if (AtEnd()) {
            field = absent;
            return;
        }
        for (std::size_t i = 0; i < 4; ++i)
            field[i] = values[i];
    }

private:
    // False while writing, so a transfer then sends the field and puts the same value back.
    bool AtEnd() const { return stream_.IsReading() && stream_.GetStreamState() == hs::kStreamStateEOF; }

    hs::IPMStream& stream_;
};

} // namespace

void CVyKelPreferences::SetBool(bool& field, bool value)
{
    if (field == value)
        return;
    // Must come before the assignment, because the host needs the old value to undo the change.
    PreDirty();
    field = value;
}

void CVyKelPreferences::SetDouble(double& field, double value)
{
    if (Same(field, value))
        return;
    PreDirty();
    field = value;
}

void CVyKelPreferences::SetColour(Colour& field, const Colour& value)
{
    if (Same(field[0], value[0]) && Same(field[1], value[1]) && Same(field[2], value[2]) && Same(field[3], value[3]))
        return;
    PreDirty();
    field = value;
}

void CVyKelPreferences::GetColour(const Colour& field, double& c1, double& c2, double& c3, double& c4)
{
    c1 = field[0];
    c2 = field[1];
    c3 = field[2];
    c4 = field[3];
}

void CVyKelPreferences::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("preferences ReadWrite", [&] {
        if (stream)
            Transfer(*stream);
    });
}

void CVyKelPreferences::Transfer(hs::IPMStream& stream)
{
    // The first field goes without the helper and has no absent value: whatever the read leaves in
    // the local becomes the setting.
    hs::bool16 highlight = highlightTags_ ? hs::kTrue : hs::kFalse;
    stream.XferBool(highlight);
    highlightTags_ = highlight != hs::kFalse;

    FieldTransfer field(stream);
    field.Bool(continueTag_, false);
    field.Bool(showUntaggedText_, false);
    field.Bool(showRedPage_, false);
    field.Bool(showAnnotLayer_, true);
    field.Bool(flag6_, false);
    field.Bool(flag7_, false);
    // Value 2 precedes value 1 in the stream. The order of these calls is the format, so a new
    // field belongs at the end, where shorter data gives it its absent value.
    field.Real(annotValue2_, 12.0);
    field.Real(annotValue1_, 1.0);
    field.Colour(colour1_, {0.0, 0.0, 0.0, 1.0});
    field.Colour(colour2_, {1.0, 1.0, 1.0, 1.0});
    field.Bool(showInsertionPoints_, false);
    field.Colour(colour3_, {0.0, 0.0, 0.0, 1.0});
}
