// Journey "PDF presets": the entry "Zel > PDF Presets..." is offered to the user who holds the
// privilege of the PDF presets (the data set's editor) and greyed for the one who does not (the
// reader), as the menu shows it when the user opens it.

#include "JourneyFixture.h"

#include <X11/keysym.h>

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

namespace journeys {
namespace {

class PdfPresets : public JourneyTest {
protected:
  // Whether the entry is enabled, read with the Zel menu open (the host asks the plug-in for its
  // entries' states as the menu opens), the menu closed again.
  bool PresetsEnabled() {
    const MenuDump closed = Menus([](const MenuDump& d) { return d.bar.count("Zel") > 0 && d.rows.empty(); });
    x_->Click(closed.bar.at("Zel").CentreX(), closed.bar.at("Zel").CentreY());
    const MenuDump open = Menus([](const MenuDump& d) { return d.rows.count("Zel > PDF Presets...") > 0; });
    Step("zel menu");
    x_->Key(0, XK_Escape);
    Menus([](const MenuDump& d) { return d.rows.empty(); });
    return open.entries.at("Zel > PDF Presets...").enabled;
  }
};

class PdfPresetsForTheReader : public PdfPresets {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.clientServiceUser = SimInteractiveDataSet::kReaderLogin;
    return options;
  }
};

TEST_F(PdfPresets, TheEditorMayOpenThem) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForJournal("status: user: editor")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 44 ")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  EXPECT_TRUE(WaitUntil([&] { return PresetsEnabled(); }, kWait)) << "PDF Presets... greyed for the user who holds their privilege\n" << Report();
}

TEST_F(PdfPresetsForTheReader, TheReaderMayNot) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForJournal("status: user: lector")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 44 ")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  EXPECT_FALSE(PresetsEnabled()) << "PDF Presets... offered to a user without their privilege\n" << Report();
}

}  // namespace
}  // namespace journeys
