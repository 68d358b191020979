#pragma once
// The mixin of components that keep their layout as a server user preference.

#include <string>

namespace juce
{
class Component;
}

/**
    Names a component's saved state by a key and turns the state into a text and back. The owner
    is the component that inherits the mixin (not owned). ZelDisplayStatusManager stores and
    fetches the texts; each component decides when.
*/
class ZelComponentStatus
{
public:
    explicit ZelComponentStatus(juce::Component* owner);
    virtual ~ZelComponentStatus();

    // The owner's component ID, with each non-empty ancestor ID and "/" put in front of it,
    // walking from the owner's parent to the top ("A/B/C"; an empty own ID leaves a trailing "/").
    virtual std::wstring GetStatusKey() const;
    // The component's current state as a text.
    virtual std::wstring SaveStatus() = 0;
    // Applies a state text; an empty, unparsable or foreign text leaves the component unchanged.
    virtual void RestoreStatus(const std::wstring& text) = 0;

protected:
    // The key of `owner` walking from `start` (included) to the top; from the owner's parent when
    // start is null.
    static std::wstring BuildStatusKey(const juce::Component& owner, const juce::Component* start);

    juce::Component* GetStatusOwner() const { return owner_; }

private:
    juce::Component* owner_;
};
