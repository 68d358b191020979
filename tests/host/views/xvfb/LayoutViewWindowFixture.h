#pragma once
// The fixture of the layout view's tests on a real X server (run under xvfb-run): a document of two
// spreads in a view window of the test's own host, input sent through the X server (XTest), and
// the window's pixels read back.

#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/export/detail/RenderOutput.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/base/UIDList.h"
#include "host/links/detail/LinkModel.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ILayoutSelectionSuite.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewWindow.h"

#include "TinyPng.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace hs {

class LayoutViewWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    host_->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(Natives().Available());
    folder_ = std::filesystem::temp_directory_path() / ("zel-layout-view-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    BuildFixture();
    ASSERT_FALSE(HasFatalFailure());
  }
  void TearDown() override {
    view_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }
  Display* X() { return static_cast<Display*>(Natives().GetDisplay()); }
  IDataBase* Db() { return builder_->GetDataBase(); }

  // Two spreads: styled text with an inline frame, a placed image with its file, an image whose
  // file is gone, a table; a text frame on the second spread.
  void BuildFixture() {
    builder_ = std::make_unique<DocBuilder>();
    TextBuilder text(*builder_);
    spread1_ = builder_->GetSpreads().at(0);
    story_ = text.AddStory("Layout view headline\rBody copy of the first frame, long enough to wrap onto a second line.");
    // The headline 24 pt Arial Bold, "Body copy" red; an inline frame filled blue.
    StyleBuilder styles(*builder_);
    text.ApplyAttribute(story_, 0, 20, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 24).get());
    text.ApplyAttribute(story_, 0, 20, StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles.FontFamily("Arial")).get());
    text.ApplyAttribute(story_, 0, 20, StyleBuilder::Attribute<ITextAttrFontStyle>(0x1B02, PMString("Bold")).get());
    text.ApplyAttribute(story_, 21, 9,
                        StyleBuilder::Attribute<ITextAttrUID>(0x1B01, builder_->AddSwatch("Red", kColorSpaceRGB, {0.9, 0.1, 0.1})).get());
    textFrame_ = text.AddTextFrame(spread1_, {72, 72, 400, 220}, story_);
    const UID inlineItem = text.AddInline(story_, 30, {0, 0, 20, 12});
    InterfacePtr<IFillData>(UIDRef(Db(), layout::ChildrenOf(Db(), inlineItem).at(0)), IID_IFILLDATA)
        ->SetFillSwatch(builder_->AddSwatch("Blue", kColorSpaceRGB, {0.1, 0.2, 0.9}));

    // A picture of 200 x 140 pixels; the PNG writer records 96 pixels an inch, so it is placed at
    // 150 x 105 points in the top-left corner of its 200 x 140 frame.
    exporting::RgbPixels picture;
    picture.width = 200;
    picture.height = 140;
    picture.rowBytes = 600;
    for (int y = 0; y < 140; ++y)
      for (int x = 0; x < 200; ++x) picture.bytes.insert(picture.bytes.end(), {uchar(55 + x), uchar(40 + y), uchar(200 - x / 2)});
    std::vector<uchar> pictureBytes;
    std::string error;
    ASSERT_TRUE(exporting::EncodePng(picture, pictureBytes, error)) << error;
    const auto png = folder_ / "picture.png";
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(pictureBytes.data()), std::streamsize(pictureBytes.size()));
    imageFrame_ = builder_->AddFrame(spread1_, {72, 260, 272, 400}, 1);
    builder_->AddPlacedFile(imageFrame_, IDFile(png));
    const auto gone = folder_ / "gone.png";
    std::ofstream(gone, std::ios::binary).write(reinterpret_cast<const char*>(kTinyPng.data()), std::streamsize(kTinyPng.size()));
    missingFrame_ = builder_->AddFrame(spread1_, {320, 260, 520, 400}, 1);
    builder_->AddPlacedFile(missingFrame_, IDFile(gone));
    std::filesystem::remove(gone);

    // The table's story goes on below the table.
    tableStory_ = text.AddStory("Table:\rAfter the table");
    table_ = text.AddTable(tableStory_, 7, 2, 3, 1);
    text.SetCellText(table_, GridAddress{0, 0}, "Head");
    text.SetCellText(table_, GridAddress{1, 2}, "Cell");
    text.AddTextFrame(spread1_, {72, 440, 520, 600}, tableStory_);

    // The master: a band across the top of each page and the page's folio at its foot.
    const UID master = builder_->GetMasterSpreads().front();
    const UID band = builder_->AddSwatch("Band", kColorSpaceRGB, {0.1, 0.5, 0.3});
    for (UID masterPage : builder_->GetPagesOf(master)) {
      const PMRect corner = layout::BoundsInSpread(Db(), masterPage);
      const UID bandFrame = builder_->AddFrame(master, {corner.left + 36, corner.top + 10, corner.right - 36, corner.top + 40});
      InterfacePtr<IFillData>(UIDRef(Db(), bandFrame), IID_IFILLDATA)->SetFillSwatch(band);
      text.AddTextFrame(master, {corner.left + 72, corner.bottom - 50, corner.left + 300, corner.bottom - 30},
                        text.AddStory(std::string("Page ") + "\x18"));
    }

    spread2_ = builder_->AddSpread(1);
    text.AddTextFrame(spread2_, {100, 100, 500, 200}, text.AddStory("The second spread"));
  }

  // Dispatches the window's events until the condition holds (the event deadline at most: a busy
  // machine may take seconds to compose and draw what the input changed).
  bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit = kEventDeadline) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      Natives().Sync();
      Natives().DispatchEvents();
      if (condition()) return true;
      struct timespec pause {0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  void OpenView() {
    view_ = LayoutViewWindow::Open(builder_->GetDocument());
    ASSERT_TRUE(view_);
    ASSERT_TRUE(WaitUntil([&] { return Natives().IsMapped(view_->GetWindow()); }));
    ASSERT_TRUE(view_->Paint()) << view_->GetLastError();
    int32 x = 0, y = 0;
    ASSERT_TRUE(WaitUntil([&] { return Natives().ScreenPosition(view_->GetWindow(), x, y); }));
  }

  // The window point of a spread point.
  PMPoint At(const PMPoint& spread) { return view_->SpreadToWindow(spread); }
  // Turns the item by the angle (radians) about the spread point, as the rotate command does.
  bool Turn(UID item, double angle, const PMPoint& centre) {
    PMMatrix rotation = PMMatrix::Translation(-centre.x, -centre.y);
    rotation.PostConcat(PMMatrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0));
    rotation.PostConcat(PMMatrix::Translation(centre.x, centre.y));
    InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
    return transform && transform->TransformItems(UIDList(UIDRef(Db(), item)), 3, 2, rotation, 2) == kSuccess;
  }
  PMPoint CentreOf(UID item) { return At(layout::BoundsInSpread(Db(), item).GetCenter()); }

  // Pointer and keys through the X server, in window pixels.
  void MoveTo(const PMPoint& window) {
    int32 x = 0, y = 0;
    Natives().ScreenPosition(view_->GetWindow(), x, y);
    XTestFakeMotionEvent(X(), -1, x + int(std::lround(double(window.x))), y + int(std::lround(double(window.y))), CurrentTime);
    XFlush(X());
  }
  void Button(bool down) {
    XTestFakeButtonEvent(X(), 1, down ? True : False, CurrentTime);
    XFlush(X());
  }
  void Click(const PMPoint& window, bool shift = false) {
    MoveTo(window);
    if (shift) Key(XK_Shift_L, true);
    Button(true);
    Button(false);
    if (shift) Key(XK_Shift_L, false);
    Natives().Sync();
    Natives().DispatchEvents();
  }
  void Key(KeySym sym, bool down) {
    XTestFakeKeyEvent(X(), XKeysymToKeycode(X(), sym), down ? True : False, CurrentTime);
    XFlush(X());
  }
  // Keys go to the view: the X server is shared with other tests' windows, which may have taken
  // the input focus. A key pressed while another window holds the focus is that window's, so the
  // focus is asked for until the server says the view holds it, then the keys go.
  bool TakeFocus() {
    return WaitUntil([&] {
      Natives().Focus(view_->GetWindow());
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(X(), &focus, &revert);
      return focus == static_cast<Window>(view_->GetWindow());
    });
  }
  void Type(KeySym sym, KeySym modifier = 0) {
    EXPECT_TRUE(TakeFocus()) << "the view did not get the input focus";
    if (modifier) Key(modifier, true);
    Key(sym, true);
    Key(sym, false);
    if (modifier) Key(modifier, false);
    Natives().Sync();
    Natives().DispatchEvents();
  }

  // The text tool by its key, pressed again until the view has it (a key that reaches the server
  // before the focus does is lost on a busy machine; pressing it twice changes nothing).
  bool ChooseTextTool() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      Type(XK_t);
      if (WaitUntil([&] { return view_->GetTool() == LayoutViewWindow::Tool::kText; }, std::chrono::seconds(4)))
        return true;
    }
    return false;
  }

  // Presses at one window point, moves in steps to the other and releases there.
  void Drag(const PMPoint& from, const PMPoint& to, bool shift = false, const std::function<void()>& before = {}) {
    MoveTo(from);
    if (shift) Key(XK_Shift_L, true);
    Button(true);
    for (int step = 1; step <= 8; ++step) MoveTo(PMPoint{from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
    Natives().Sync();
    Natives().DispatchEvents();
    if (before) before();
    Button(false);
    if (shift) Key(XK_Shift_L, false);
    Natives().Sync();
    Natives().DispatchEvents();
  }
  uint32 PixelAt(const PMPoint& window) {
    uint32 pixel = 0;
    Natives().ReadPixel(view_->GetWindow(), int32(window.x), int32(window.y), pixel);
    return pixel;
  }
  std::filesystem::path Shot(const char* name) { return std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / name; }

  std::vector<UID> Selected() {
    // What a palette asks the active selection: its layout suite's items.
    InterfacePtr<IIntegratorTarget> integrator(selection::ActiveSelection(), IID_IINTEGRATORTARGET);
    if (!integrator) return {};
    auto suites = integrator->GetTarget(IID_ILAYOUTSELECTIONSUITE);
    if (suites.empty()) return {};
    InterfacePtr<ILayoutSelectionSuite> suite(suites.front().get(), IID_ILAYOUTSELECTIONSUITE);
    return suite ? suite->GetItemList().GetUIDs() : std::vector<UID>();
  }
  std::string StoryText() {
    InterfacePtr<ITextModel> model(UIDRef(Db(), story_), IID_ITEXTMODEL);
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }

  TestHost host_;
  std::filesystem::path folder_;
  std::unique_ptr<DocBuilder> builder_;
  std::unique_ptr<LayoutViewWindow> view_;
  UID spread1_ = kInvalidUID, spread2_ = kInvalidUID, story_ = kInvalidUID;
  UID textFrame_ = kInvalidUID, imageFrame_ = kInvalidUID, missingFrame_ = kInvalidUID;
  // The table anchored in its own story (the builder's table UID).
  UID tableStory_ = kInvalidUID, table_ = kInvalidUID;
};


}  // namespace hs
