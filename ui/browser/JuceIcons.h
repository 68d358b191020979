#pragma once
// The icons of the item kinds and the no-picture icon, drawn as vector paths.

#include <juce_graphics/juce_graphics.h>

/**
    Eleven icons of our own artwork, built in code on first use and never changed: one per kind
    that has its own (publication, instance group, publication instance, function object, editorial
    item, task, user, binary), the general item icon for every other kind, the alternative
    function-object icon and the no-picture icon. Each path lies in a 0..24 square; callers scale
    it into their area. The instance is made on first use (thread-safe) and lives to process exit.
*/
class JuceIcons
{
public:
    static JuceIcons& GetInstance();

    JuceIcons();
    virtual ~JuceIcons();
    JuceIcons(const JuceIcons&) = delete;
    JuceIcons& operator=(const JuceIcons&) = delete;

    // The icon of kinds 1, 2, 3, 4, 6, 12, 13 and 16; the general item icon for any other value.
    const juce::Path& GetIcon(int kind) const;
    const juce::Path& GetObjFuncAltIcon() const { return objFuncAlt_; }
    // Drawn where an item has no picture.
    const juce::Path& GetImageIcon() const { return noPicture_; }

private:
    juce::Path publication_;
    juce::Path instanceGroup_;
    juce::Path pubInstance_;
    juce::Path objFunc_;
    juce::Path general_;
    juce::Path ei_;
    juce::Path task_;
    juce::Path noPicture_;
    juce::Path binary_;
    juce::Path user_;
    juce::Path objFuncAlt_;
};
