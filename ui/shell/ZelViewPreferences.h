#pragma once
// The view preferences of the session workspace, for the plug-in's drawing hooks.

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/objects/InterfacePtr.h"

/** The session workspace's IVyKelPreferences; null without session or preferences. */
hs::InterfacePtr<IVyKelPreferences> QueryViewPreferences();
