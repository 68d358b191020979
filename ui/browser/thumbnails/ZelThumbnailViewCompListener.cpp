/*
 * Gives the three notifications empty bodies, so that a listener overrides just the ones it needs,
 * and defines the virtual destructor.
 */
#include "ui/browser/thumbnails/ZelThumbnailViewCompListener.h"

ZelThumbnailViewCompListener::~ZelThumbnailViewCompListener() = default;

void ZelThumbnailViewCompListener::ViewCompClicked(ZelThumbnailViewComp&, const juce::MouseEvent&) {}

void ZelThumbnailViewCompListener::ViewCompMouseEnter(ZelThumbnailViewComp&, const juce::MouseEvent&) {}

void ZelThumbnailViewCompListener::ViewCompMouseExit(ZelThumbnailViewComp&, const juce::MouseEvent&) {}
