/*
 * Gives both notifications empty bodies, so that a listener overrides just what it needs.
 */
#include "ui/browser/thumbnails/ZelThumbnailsPanelListener.h"

ZelThumbnailsPanelListener::~ZelThumbnailsPanelListener() = default;

void ZelThumbnailsPanelListener::ThumbnailsSelectionChanged() {}

void ZelThumbnailsPanelListener::ThumbnailClicked(ZelThumbnailViewComp&, const juce::MouseEvent&) {}
