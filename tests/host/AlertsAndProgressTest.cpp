// Alerts and progress bars: what the journal shows and the scripted answers.

#include "host/alerts/AlertScript.h"
#include "host/alerts/CAlert.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/progress/RangeProgressBar.h"
#include "host/progress/TaskProgressBar.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace hs;

// Translation is switched off so that the journal shows the literal text; a string passed without
// this, like the key in the first ModalAlert, is looked up in the plug-in's table.
PMString Plain(const char* text) {
  PMString s(text);
  s.SetTranslatable(kFalse);
  return s;
}

TEST(Alerts, JournalShowsTextsTranslationsAndScriptedAnswers) {
  PlugInResources resources;
  resources.id = PluginID(0x7E4000);
  resources.strings = {{"0x7e4000kAboutKey", "About Zel"}};
  PlugIn plugin(&resources);
  TestHost host;
  // The plug-in has to be loaded before the first alert, because its string table turns the key
  // into "About Zel".
  ASSERT_TRUE(host.LoadPlugIn(&plugin));

  CAlert::StartupErrorAlert(Plain("parser failed"));
  CAlert::StartupModalAlert(Plain("Zel Server login error."), 0, 1, 3);
  // The answer is queued after the two startup alerts and used up by the next ModalAlert, which
  // returns 2 although its default is 1. The alert after that finds the queue empty and falls back
  // to 1.
  host->GetAlerts().PushAnswer(2);
  EXPECT_EQ(CAlert::ModalAlert("0x7e4000kAboutKey", "OK", "Cancel", "", 1, CAlert::kMessageIcon), 2);
  EXPECT_EQ(CAlert::ModalAlert(Plain("Merge?"), "Yes", "No", "", 1, CAlert::kWarningIcon), 1)
      << "without a scripted answer the default button is chosen";

  EXPECT_EQ(host.GetJournal().Texts("alert"),
            (std::vector<std::string>{
                "startup-error \"parser failed\"",
                "startup-modal \"Zel Server login error.\" (0, 1, 3)",
                "modal \"About Zel\" [\"OK\", \"Cancel\", \"\"] default 1 icon 3 -> 2",
                "modal \"Merge?\" [\"Yes\", \"No\", \"\"] default 1 icon 2 -> 1",
            }));
}

TEST(ProgressBars, EveryCallIsJournaledInOrder) {
  TestHost host;
  {
    // The bar must be destroyed before the journal is read, since "task close" is written only
    // when its life ends with the outer block.
    auto task = std::make_unique<TaskProgressBar>(Plain("Depositar"), 12, kTrue, kFalse, nullptr, 1);
    task->SetTaskStatus(Plain("Generando previos"));
    task->DoTask(Plain(""), 1);
    {
      // The inner block ends the range bar early, so "range close" comes before "task position 3";
      // declared in the outer block, it would close after that line.
      RangeProgressBar range(Plain("(0/12) Descargando"), 0, 12, kTrue, kFalse, nullptr, 1, nullptr);
      range.SetTaskText(Plain("(3/12) Descargando"), kTrue);
    }
    task->SetPosition(3);
  }
  EXPECT_EQ(host.GetJournal().Texts("progress"), (std::vector<std::string>{
                                                     "task open \"Depositar\" tasks 12",
                                                     "task status \"Generando previos\"",
                                                     "task do \"\" 1",
                                                     "range open \"(0/12) Descargando\" 0..12",
                                                     "range text \"(3/12) Descargando\"",
                                                     "range close",
                                                     "task position 3",
                                                     "task close",
                                                 }));
}

}  // namespace
