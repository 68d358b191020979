#pragma once
// The hidden-text part of the model plug-in's resource table.

#include "host/plugins/PlugInResources.h"

/** Adds the hidden-text classes (object, memento, the four commands) and the commands' names. */
void AddHidTxtResources(hs::PlugInResources& resources);
