#pragma once
// The annotation defaults kept in the session's preferences of the model plug-in.

#include "ui/annotations/VyAnnotDefaultValuesImplement.h"

/**
    Saves through the model plug-in's preference command (class 0xC1A44), which copies the values
    into the preferences on the session workspace; loads from those preferences. Nothing happens
    when the command, its data or the preferences are missing. Main thread only.
*/
class VyAnnotDefaultValuesInDesignImpl final : public VyAnnotDefaultValuesImplement
{
public:
    void Load(VyAnnotDefaultValues& values) override;
    /** Line width, font size, then the line, background and text colours, then processes the
        command. */
    void Save(const VyAnnotDefaultValues& values) override;
};
