#pragma once
// Whether the annotation layer is shown.

/** The session preference that shows the annotation layer; false without a session workspace or
    its preferences. */
bool IsAnnotLayerShown();
