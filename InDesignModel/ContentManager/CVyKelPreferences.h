#pragma once
// The tag and view preferences of the session, and the data of every preference command.

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/base/HostIDs.h"
#include "host/framework/CPMUnknown.h"

#include <array>

namespace hs {
class IPMStream;
}

/**
    Keeps the thirteen preference fields. Setters store a value only when it differs from the
    stored one (bools exactly; doubles, and each colour component, when the difference is 1e-8 or
    more) and call PreDirty first, so the host can undo the change; a colour that differs in any
    component is stored whole.

    Stored form, no version: highlight, continue tag, show untagged text, show red page, show
    annotation layer, flag 6, flag 7 (16-bit bools), value 2, value 1 (doubles), colour 1, colour 2
    (four doubles each), show insertion points, colour 3. Data that ends early gives the missing
    fields, the one cut short included, their absent values (flag 6 absent is false, although a
    new object starts true).
    Main thread only.
*/
class CVyKelPreferences final : public hs::CPMUnknown<IVyKelPreferences>
{
public:
    using Colour = std::array<double, 4>;

    explicit CVyKelPreferences(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetHighlightTags(bool value) override { SetBool(highlightTags_, value); }
    bool GetHighlightTags() const override { return highlightTags_; }
    void SetContinueTag(bool value) override { SetBool(continueTag_, value); }
    bool GetContinueTag() const override { return continueTag_; }
    void SetShowUntaggedText(bool value) override { SetBool(showUntaggedText_, value); }
    bool GetShowUntaggedText() const override { return showUntaggedText_; }
    void SetShowRedPage(bool value) override { SetBool(showRedPage_, value); }
    bool GetShowRedPage() const override { return showRedPage_; }
    void SetShowAnnotLayer(bool value) override { SetBool(showAnnotLayer_, value); }
    bool GetShowAnnotLayer() const override { return showAnnotLayer_; }
    void SetFlag6(bool value) override { SetBool(flag6_, value); }
    bool GetFlag6() const override { return flag6_; }
    void SetFlag7(bool value) override { SetBool(flag7_, value); }
    bool GetFlag7() const override { return flag7_; }
    void SetAnnotDefaultValue1(double value) override { SetDouble(annotValue1_, value); }
    double GetAnnotDefaultValue1() const override { return annotValue1_; }
    void SetAnnotDefaultValue2(double value) override { SetDouble(annotValue2_, value); }
    double GetAnnotDefaultValue2() const override { return annotValue2_; }
    void SetAnnotDefaultColour1(double c1, double c2, double c3, double c4) override { SetColour(colour1_, {c1, c2, c3, c4}); }
    void GetAnnotDefaultColour1(double& c1, double& c2, double& c3, double& c4) const override { GetColour(colour1_, c1, c2, c3, c4); }
    void SetAnnotDefaultColour2(double c1, double c2, double c3, double c4) override { SetColour(colour2_, {c1, c2, c3, c4}); }
    void GetAnnotDefaultColour2(double& c1, double& c2, double& c3, double& c4) const override { GetColour(colour2_, c1, c2, c3, c4); }
    void SetAnnotDefaultColour3(double c1, double c2, double c3, double c4) override { SetColour(colour3_, {c1, c2, c3, c4}); }
    void GetAnnotDefaultColour3(double& c1, double& c2, double& c3, double& c4) const override { GetColour(colour3_, c1, c2, c3, c4); }
    void SetShowInsertionPoints(bool value) override { SetBool(showInsertionPoints_, value); }
    bool GetShowInsertionPoints() const override { return showInsertionPoints_; }

    /** The persistence function registered with the implementation; never throws. */
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id);

private:
    void SetBool(bool& field, bool value);
    void SetDouble(double& field, double value);
    void SetColour(Colour& field, const Colour& value);
    static void GetColour(const Colour& field, double& c1, double& c2, double& c3, double& c4);
    void Transfer(hs::IPMStream& stream);

    bool highlightTags_ = true;
    bool continueTag_ = false;
    bool showUntaggedText_ = false;
    bool showRedPage_ = false;
    bool showAnnotLayer_ = true;
    bool flag6_ = true;
    bool flag7_ = false;
    double annotValue2_ = 12.0;
    double annotValue1_ = 1.0;
    Colour colour1_{0.0, 0.0, 0.0, 1.0};
    Colour colour2_{1.0, 1.0, 1.0, 1.0};
    bool showInsertionPoints_ = false;
    Colour colour3_{0.0, 0.0, 0.0, 1.0};
};
