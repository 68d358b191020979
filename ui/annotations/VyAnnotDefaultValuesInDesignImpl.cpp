/*
 * Moves the annotation defaults between memory and the session's preferences. Loading reads the
 * preferences directly, while saving fills the data interface of a command and processes it. Both
 * sides use the same preferences interface, so the numbered slots have to mean the same in Load
 * and in Save.
 */
#include "ui/annotations/VyAnnotDefaultValuesInDesignImpl.h"

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/annotations/ZelAnnotationIDs.h"

void VyAnnotDefaultValuesInDesignImpl::Load(VyAnnotDefaultValues& values)
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return;
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    const hs::InterfacePtr<IVyKelPreferences> preferences(workspace.get(), IVyKelPreferences::kDefaultIID);
    if (!preferences)
        return;
    // Passing false matters: a save at this point would process a command while the later values
    // are still the built-in ones, and so store those over preferences not yet read.
    values.SetLineWidth(preferences->GetAnnotDefaultValue1(), false);
    values.SetFontSize(preferences->GetAnnotDefaultValue2(), false);
    VyAnnotColour colour;
    preferences->GetAnnotDefaultColour1(colour.red, colour.green, colour.blue, colour.alpha);
    values.SetLineColour(colour, false);
    preferences->GetAnnotDefaultColour2(colour.red, colour.green, colour.blue, colour.alpha);
    values.SetBackgroundColour(colour, false);
    preferences->GetAnnotDefaultColour3(colour.red, colour.green, colour.blue, colour.alpha);
    values.SetTextColour(colour, false);
}

void VyAnnotDefaultValuesInDesignImpl::Save(const VyAnnotDefaultValues& values)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kVyKelSetAnnotDefaultValuesCmdBoss));
    const hs::InterfacePtr<IVyKelPreferences> data(command.get(), IVyKelPreferences::kDefaultIID);
    if (!data)
        return;
    // Value 1 is the line width and value 2 the font size; colours 1 to 3 are line, background and
    // text, as in Load.
    data->SetAnnotDefaultValue1(values.GetLineWidth());
    data->SetAnnotDefaultValue2(values.GetFontSize());
    const VyAnnotColour& line = values.GetLineColour();
    data->SetAnnotDefaultColour1(line.red, line.green, line.blue, line.alpha);
    const VyAnnotColour& background = values.GetBackgroundColour();
    data->SetAnnotDefaultColour2(background.red, background.green, background.blue, background.alpha);
    const VyAnnotColour& text = values.GetTextColour();
    data->SetAnnotDefaultColour3(text.red, text.green, text.blue, text.alpha);
    // Comes last because the command has to carry all five values when it is processed.
    hs::CmdUtils::ProcessCommand(command.get());
}
