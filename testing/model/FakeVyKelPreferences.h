/*
 * Stands in for the session preferences where a test needs fixed settings and a trace of how they
 * were read and written. Setters and getters are deliberately separate paths: a setter goes to the
 * log alone, while a getter logs itself and returns a field that the test alone fills. Code that
 * writes a preference and reads it back therefore sees the test's value, not its own. The colours
 * have no answer fields, so their getters hand back the caller's own numbers.
 */
#pragma once
// A recording IVyKelPreferences, for tests of code that uses it on the session workspace.

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeVyKelPreferences final : public hs::CPMUnknown<IVyKelPreferences>, public RecordedCalls
{
public:
    explicit FakeVyKelPreferences(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // The value goes no further than the log: after SetHighlightTags(true), GetHighlightTags still
    // returns false unless the test has set getHighlightTagsAnswer.
    void SetHighlightTags(bool value) override
    {
        Record("SetHighlightTags", {ArgumentText(value)});
    }
    bool GetHighlightTags() const override
    {
        // Reads are logged as well as writes, even though the method is const, so a test that
        // compares the full log must expect an entry for each read.
        Record("GetHighlightTags");
        return getHighlightTagsAnswer;
    }
    void SetContinueTag(bool value) override
    {
        Record("SetContinueTag", {ArgumentText(value)});
    }
    bool GetContinueTag() const override
    {
        Record("GetContinueTag");
        return getContinueTagAnswer;
    }
    void SetShowUntaggedText(bool value) override
    {
        Record("SetShowUntaggedText", {ArgumentText(value)});
    }
    bool GetShowUntaggedText() const override
    {
        Record("GetShowUntaggedText");
        return getShowUntaggedTextAnswer;
    }
    void SetShowRedPage(bool value) override
    {
        Record("SetShowRedPage", {ArgumentText(value)});
    }
    bool GetShowRedPage() const override
    {
        Record("GetShowRedPage");
        return getShowRedPageAnswer;
    }
    void SetShowAnnotLayer(bool value) override
    {
        Record("SetShowAnnotLayer", {ArgumentText(value)});
    }
    bool GetShowAnnotLayer() const override
    {
        Record("GetShowAnnotLayer");
        return getShowAnnotLayerAnswer;
    }
    void SetFlag6(bool value) override
    {
        // The flag is logged under the method's own name, which is how a test tells this call from
        // a SetFlag7 with the same value.
        Record("SetFlag6", {ArgumentText(value)});
    }
    bool GetFlag6() const override
    {
        Record("GetFlag6");
        return getFlag6Answer;
    }
    void SetFlag7(bool value) override
    {
        Record("SetFlag7", {ArgumentText(value)});
    }
    bool GetFlag7() const override
    {
        Record("GetFlag7");
        return getFlag7Answer;
    }
    void SetAnnotDefaultValue1(double value) override
    {
        Record("SetAnnotDefaultValue1", {ArgumentText(value)});
    }
    double GetAnnotDefaultValue1() const override
    {
        Record("GetAnnotDefaultValue1");
        // Returns 0.0 until the test gives a value, whatever was passed to SetAnnotDefaultValue1
        // before.
        return getAnnotDefaultValue1Answer;
    }
    void SetAnnotDefaultValue2(double value) override
    {
        Record("SetAnnotDefaultValue2", {ArgumentText(value)});
    }
    double GetAnnotDefaultValue2() const override
    {
        Record("GetAnnotDefaultValue2");
        return getAnnotDefaultValue2Answer;
    }
    void SetAnnotDefaultColour1(double c1, double c2, double c3, double c4) override
    {
        Record("SetAnnotDefaultColour1", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    // The four references are inputs here in practice: their current values are logged and nothing
    // is assigned to them. The caller must initialise them first, because those same numbers are
    // what it has after the call.
    void GetAnnotDefaultColour1(double& c1, double& c2, double& c3, double& c4) const override
    {
        Record("GetAnnotDefaultColour1", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    void SetAnnotDefaultColour2(double c1, double c2, double c3, double c4) override
    {
        Record("SetAnnotDefaultColour2", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    void GetAnnotDefaultColour2(double& c1, double& c2, double& c3, double& c4) const override
    {
        // With c1 to c4 at 0 on entry, zeros are logged and zeros remain, even right after
        // SetAnnotDefaultColour2(0.1, 0.2, 0.3, 0.4).
        Record("GetAnnotDefaultColour2", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    void SetAnnotDefaultColour3(double c1, double c2, double c3, double c4) override
    {
        Record("SetAnnotDefaultColour3", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    void GetAnnotDefaultColour3(double& c1, double& c2, double& c3, double& c4) const override
    {
        Record("GetAnnotDefaultColour3", {ArgumentText(c1), ArgumentText(c2), ArgumentText(c3), ArgumentText(c4)});
    }
    void SetShowInsertionPoints(bool value) override
    {
        Record("SetShowInsertionPoints", {ArgumentText(value)});
    }
    bool GetShowInsertionPoints() const override
    {
        Record("GetShowInsertionPoints");
        return getShowInsertionPointsAnswer;
    }

    // These fields are the sole source of the getters' results. A new getter needs its own field
    // here, initialised with braces so that an unprepared test reads false or 0 and not an
    // indeterminate value.
    bool getHighlightTagsAnswer{};
    bool getContinueTagAnswer{};
    bool getShowUntaggedTextAnswer{};
    bool getShowRedPageAnswer{};
    bool getShowAnnotLayerAnswer{};
    bool getFlag6Answer{};
    bool getFlag7Answer{};
    double getAnnotDefaultValue1Answer{};
    double getAnnotDefaultValue2Answer{};
    bool getShowInsertionPointsAnswer{};
};
