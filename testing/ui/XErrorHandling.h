#pragma once
// X errors in test programs.

/** Makes X protocol errors non-fatal for the process: each is reported on stderr and ignored.
    JUCE installs such a handler only in stand-alone applications; in a plug-in the host does, and
    without a window manager JUCE asks for properties whose atoms do not exist yet. Each kind of
    error is reported once. Needs no display; harmless without one. */
void InstallLenientXErrorHandler();
