// Journey "rename library": the editor lists the libraries in the object properties palette, selects
// the first one and gives it a new name in its properties: the server takes the change (command
// 171) and the list shows the new name. Then he gives the other library that same name: the server
// refuses it, the client says why in its error dialog ("Error changing property." and the server's
// reason), and the library keeps its name.

#include "JourneyFixture.h"

#include <X11/keysym.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WaitUntil.h"

namespace journeys {
namespace {

class RenameLibrary : public JourneyTest {
protected:
  // The pixels of the palette's rows from `top` to `bottom`.
  std::vector<std::uint32_t> Rows(XWindow palette, int top, int bottom) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!x_->Capture(palette, pixels, width, height) || height < bottom) return {};
    return std::vector<std::uint32_t>(pixels.begin() + top * width, pixels.begin() + bottom * width);
  }
};

TEST_F(RenameLibrary, ALibraryIsRenamedAndARefusedNameSaysWhy) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  std::size_t mark = ServerMark();
  const XWindow properties = OpenPalette("Object Properties");
  ASSERT_NE(properties, 0u) << Report();
  ASSERT_TRUE(WaitForServerEvent("\"SelectorPalette/ObjectProperty\"]]]", mark)) << Report();
  const Box sheet = x_->BoundsOf(properties);
  // The kind "Library" (the combo's second row), its filter applied: the server lists them.
  mark = ServerMark();
  ASSERT_TRUE(ChooseFromList(sheet.x + 300, sheet.y + 20, 1)) << "no kind chosen\n" << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 191 [101, 8,", mark)) << Report();
  mark = ServerMark();
  ASSERT_TRUE(WaitUntil(
      [&] {
        x_->Click(sheet.x + 77, sheet.y + 190);
        return WaitForServerEvent("ExecCommand 159 ", mark, 3s).has_value();
      },
      kWait))
      << "applying the filter listed no libraries\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(properties, 8, kWait));
  Step("libraries listed");

  // The properties tab, then the first library: its properties show.
  x_->Click(sheet.x + 107, sheet.y + 54);
  const std::vector<std::uint32_t> empty = Rows(properties, 70, 200);
  x_->Click(sheet.x + 60, sheet.y + 250);
  ASSERT_TRUE(WaitUntil([&] { return Rows(properties, 70, 200) != empty; }, kWait))
      << "the library's properties did not show\n" << Report();
  Step("library properties");

  // The name's field (the first row of the properties): one click on it, the new name typed over
  // the old one, Return commits it. The list giving up the keyboard to the field leaves the panel as
  // it is, so that one click lands in the field.
  const auto rename = [&](const std::string& name, std::size_t from) {
    x_->Click(sheet.x + 300, sheet.y + 82);
    x_->Key(XK_Control_L, XK_a);
    x_->Type(name);
    Step("name typed");
    x_->Key(0, XK_Return);
    return WaitForServerEvent("ExecCommand 171 ", from).has_value();
  };
  mark = ServerMark();
  ASSERT_TRUE(rename("Recursos de portada 2027", mark)) << "no change sent\n" << Report();
  ASSERT_TRUE(WaitForServerEvent("property user=editor key=Library.ItemName ids=6001", mark)) << Report();
  const std::optional<std::string> renamed = WaitForServerEvent("ExecCommand 171 ", mark);
  ASSERT_TRUE(renamed) << Report();
  EXPECT_NE(renamed->find("\"Recursos de portada 2027\""), std::string::npos) << *renamed;
  for (const std::string& event : ServerEvents())
    EXPECT_EQ(event.find("ids=6001 refused"), std::string::npos) << event;
  ASSERT_TRUE(x_->WaitPainted(properties, 8, kWait));
  Step("library renamed");

  // The other library, given the same name: refused, and the dialog says why.
  x_->Click(sheet.x + 60, sheet.y + 270);
  ASSERT_TRUE(WaitUntil([&] { return Rows(properties, 240, 280) != empty; }, kWait)) << Report();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  mark = ServerMark();
  const std::size_t journal = JournalMark();
  ASSERT_TRUE(rename("Recursos de portada 2027", mark)) << "no change sent\n" << Report();
  ASSERT_TRUE(WaitForServerEvent("property user=editor key=Library.ItemName ids=6002 refused", mark)) << Report();
  const XWindow refusal = WaitForNewDialog(before, kErrorDialog);
  ASSERT_NE(refusal, 0u) << "no dialog for the refused name\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  const std::optional<std::string> shown = WaitForJournal("error: dialog ", journal);
  ASSERT_TRUE(shown) << Report();
  EXPECT_EQ(*shown, "error: dialog ERR_CHANGING_PROPERTY(52) \"Error changing property.\\nAnother library is already "
                    "called \\\"Recursos de portada 2027\\\"\"");
  Step("refused name");
  ASSERT_TRUE(CloseDialog(refusal)) << "the refusal stayed\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(properties, 8, kWait));
  Step("refusal closed");
  EXPECT_FALSE(host_->WaitExit(0ms)) << "zelhost ended\n" << Report();
}

}  // namespace
}  // namespace journeys
