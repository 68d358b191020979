#include "ui/toolkit/VyUserActionWatcher.h"

#include "ui/toolkit/ZelErrorManager.h"

VyUserActionWatcher::VyUserActionWatcher()
{
    juce::Desktop::getInstance().addGlobalMouseListener(this);
}

VyUserActionWatcher::~VyUserActionWatcher()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void VyUserActionWatcher::mouseDown(const juce::MouseEvent&)
{
    ZelErrorManager::NoteUserAction();
}
