#pragma once
// Writes a component's rendering to the build's screenshots folder.

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>

/** Renders the component (and its children) with createComponentSnapshot and writes it as PNG to
    "<build>/screenshots/<suite>.<test>.png", named after the running test ('/' becomes '_'), with
    the suffix appended to the test's name when given. Returns the file's path. */
std::filesystem::path SaveComponentSnapshot(juce::Component& component, const juce::String& suffix = {});

/** The rendering of the component at scale 1. */
juce::Image RenderComponent(juce::Component& component);

/** Decodes the PNG file and checks its size and that it holds more than one colour, and that
    `gm identify` (GraphicsMagick) reads it as a PNG of that size; failures are test failures. */
void CheckScreenshotFile(const std::filesystem::path& file, int width, int height);
