#pragma once
// The tag and view preferences of the session, and the data of the preference commands.

#include "host/objects/IPMUnknown.h"

/**
    The view settings the host keeps with the session preferences: tag highlighting, tag
    continuation, untagged text, the red page warning, the annotation layer, insertion points and
    the defaults of new annotations. The same interface is the data of each preference command.
    Colours are four doubles. Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 28 after the three of IPMUnknown).
*/
class IVyKelPreferences : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A09};

    virtual void SetHighlightTags(bool value) = 0;
    virtual bool GetHighlightTags() const = 0;
    virtual void SetContinueTag(bool value) = 0;
    virtual bool GetContinueTag() const = 0;
    virtual void SetShowUntaggedText(bool value) = 0;
    virtual bool GetShowUntaggedText() const = 0;
    virtual void SetShowRedPage(bool value) = 0;
    virtual bool GetShowRedPage() const = 0;
    virtual void SetShowAnnotLayer(bool value) = 0;
    virtual bool GetShowAnnotLayer() const = 0;
    virtual void SetFlag6(bool value) = 0;
    virtual bool GetFlag6() const = 0;
    virtual void SetFlag7(bool value) = 0;
    virtual bool GetFlag7() const = 0;
    virtual void SetAnnotDefaultValue1(double value) = 0;
    virtual double GetAnnotDefaultValue1() const = 0;
    virtual void SetAnnotDefaultValue2(double value) = 0;
    virtual double GetAnnotDefaultValue2() const = 0;
    virtual void SetAnnotDefaultColour1(double c1, double c2, double c3, double c4) = 0;
    virtual void GetAnnotDefaultColour1(double& c1, double& c2, double& c3, double& c4) const = 0;
    virtual void SetAnnotDefaultColour2(double c1, double c2, double c3, double c4) = 0;
    virtual void GetAnnotDefaultColour2(double& c1, double& c2, double& c3, double& c4) const = 0;
    virtual void SetAnnotDefaultColour3(double c1, double c2, double c3, double c4) = 0;
    virtual void GetAnnotDefaultColour3(double& c1, double& c2, double& c3, double& c4) const = 0;
    virtual void SetShowInsertionPoints(bool value) = 0;
    virtual bool GetShowInsertionPoints() const = 0;
    virtual ~IVyKelPreferences() = default;
};
