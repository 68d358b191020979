/*
 * Drives the client with pointer clicks at fixed offsets and takes a step as done only when its
 * effect shows: a journal line, a server event, a window coming or going, or changed pixels. Marks
 * are taken before the action they belong to, so older lines cannot satisfy a wait. A check-out
 * yields the document file and the page's place, which turn page points into screen points for
 * later clicks and drags. Failure comes back as false, 0 or an empty result, for the caller to
 * assert on.
 */
#include "PageJourneyTest.h"

#include "WaitUntil.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <regex>

namespace journeys {
namespace fs = std::filesystem;

bool PageJourneyTest::CheckOutPage(int pageId, fs::path& document, PageOnScreen& page) {
  const std::size_t mark = JournalMark();
  // The listener answers once the check-out is over (a dialog may hold it): beside the journey.
  std::future<std::string> checkOut = std::async(std::launch::async, [this, pageId] { return CheckOutThroughListener(pageId); });
  // A future from std::async waits in its destructor, so even an early return lasts until the
  // listener call, which uses this fixture, has ended.
  if (!WaitForPageInView(mark, document, page)) return false;
  if (checkOut.wait_for(kWait) != std::future_status::ready) {
    ADD_FAILURE() << "the local listener did not answer the check-out";
    return false;
  }
  const std::string answer = checkOut.get();
  // A page in view is not enough: an answer holding this key still fails the check-out.
  if (answer.find("m-Codigo") != std::string::npos) {
    ADD_FAILURE() << "the check-out answered an error: " << answer;
    return false;
  }
  return true;
}

bool PageJourneyTest::WaitForPageInView(std::size_t mark, fs::path& document, PageOnScreen& page) {
  const auto opened = WaitForJournal("\" with a view", mark);
  if (!opened) return false;
  // document: open "PATH" with a view
  const std::size_t first = opened->find('"'), last = opened->rfind('"');
  // In open "/a/b" with a view the quotes stand at 5 and 10, so the 4 characters from 6 are the
  // path.
  if (first == std::string::npos || last <= first) return false;
  document = opened->substr(first + 1, last - first - 1);
  // Waits from the same mark, since the fit may be in the journal before the opening line was
  // read.
  const auto fit = WaitForJournal("view: fit page", mark);
  if (!fit) return false;
  std::smatch match;
  static const std::regex kWhere(R"(page origin at screen ([-0-9.]+), ([-0-9.]+); ([0-9.]+) pixels per point)");
  if (!std::regex_search(*fit, match, kWhere)) {
    ADD_FAILURE() << "no place on the screen in \"" << *fit << "\"";
    return false;
  }
  // With origin 400, 120 and 1.5 pixels per point, page x 36 lands at screen x 454.
  page.x = std::stod(match[1]);
  page.y = std::stod(match[2]);
  page.scale = std::stod(match[3]);
  return true;
}

XWindow PageJourneyTest::ListDocuments() {
  // Taken before the palette opens, as opening it brings the layout request waited for below.
  std::size_t mark = ServerMark();
  const XWindow palette = OpenPalette("Object Properties");
  if (palette == 0) return 0;
  // Built once its saved layout was asked for: before that its kind combo offers nothing.
  if (!WaitForServerEvent("\"SelectorPalette/ObjectProperty\"]]]", mark)) return 0;
  const Box sheet = x_->BoundsOf(palette);
  mark = ServerMark();
  if (!ChooseFromList(sheet.x + 300, sheet.y + 20, 0)) return 0;
  // The kind's saved filters: the user's, of documents (7).
  if (!WaitForServerEvent("ExecCommand 191 [", mark)) return 0;
  Step("kind document");
  // Apply Filter, pressed again while the server has not been asked (a click while the sheet is
  // rebuilt for the chosen kind is lost on a busy machine).
  mark = ServerMark();
  // The mark stays the same over all presses, so a late request from an earlier click still
  // counts.
  const bool asked = WaitUntil(
      [&] {
        x_->Click(sheet.x + 77, sheet.y + 190);
        return WaitForServerEvent("ExecCommand 173 ", mark, 3s).has_value();
      },
      kWait);
  if (!asked) return 0;
  x_->WaitPainted(palette, 8, kWait);
  Step("documents listed");
  return palette;
}

bool PageJourneyTest::ChooseFromDocumentMenu(const Box& sheet, int entry) {
  const std::vector<XWindow> before = x_->MappedTopLevels();
  x_->Click(sheet.x + 60, sheet.y + 250, 3);
  const XWindow menu = WaitForNewWindow(before, kWait);
  if (menu == 0 || !x_->WaitPainted(menu, 4, kWait)) return false;
  Step("document menu");
  const Box rows = x_->BoundsOf(menu);
  return WaitUntil(
      [&] {
        // Entries are 22 pixels apart: entry 1 is clicked 34 pixels below the menu's top.
        x_->Click(rows.x + 40, rows.y + 12 + 22 * entry);
        return WaitUntil([&] { return !x_->Viewable(menu); }, 1s);
      },
      kWait);
}

bool PageJourneyTest::Drag(int fromX, int fromY, int toX, int toY, const std::string& began,
                           const std::function<void()>& over) {
  const std::size_t mark = JournalMark();
  x_->Press(fromX, fromY);
  x_->MoveTo(fromX + 3, fromY + 1, 3);
  x_->MoveTo(fromX + 8, fromY + 2, 3);
  if (!WaitForJournal(began, mark)) {
    // The button must not stay held for the steps that follow.
    x_->Release();
    return false;
  }
  x_->MoveTo(toX, toY, 16);
  // An empty std::function throws when called, and the default argument is empty.
  if (over) over();
  x_->Release();
  return true;
}

std::vector<std::string> PageJourneyTest::ListDocument(const fs::path& file) const {
  // The path goes into a shell command between single quotes: one holding a quote is not listed.
  if (file.string().find('\'') != std::string::npos) return {};
  const std::string command = std::string("'") + ZEL_SIMSERVER_PROGRAM + "' --list-document '" + file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  std::string line;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe.get())) {
    // fgets reads at most 1023 characters here, so a longer line arrives in pieces, joined until
    // its newline.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool PageJourneyTest::ChooseStage(int x, int y, int row) {
  const std::vector<std::uint32_t> before = ComboFace(x, y);
  if (before.empty()) return false;
  return WaitUntil(
      [&] {
        if (!PickFromStageList(x, y, row)) return false;
        return WaitUntil(
            [&] {
              // An empty capture is a failed reading, not a changed stage.
              const std::vector<std::uint32_t> now = ComboFace(x, y);
              return !now.empty() && now != before;
            },
            2s);
      },
      kWait);
}

bool PageJourneyTest::PickFromStageList(int x, int y, int row) {
  const std::vector<XWindow> before = x_->MappedTopLevels();
  x_->Click(x, y);
  const XWindow list = WaitForNewWindow(before, kWait);
  if (list == 0) return false;
  x_->WaitPainted(list, 4, kWait);
  const Box rows = x_->BoundsOf(list);
  // Row 2 needs a list at least 51 pixels high; in a shorter one the click would miss it.
  if (rows.height < 17 * (row + 1)) return false;
  Step("stage list");
  return WaitUntil(
      [&] {
        x_->Click(rows.x + 40, rows.y + 9 + 17 * row);
        return WaitUntil([&] { return !x_->Viewable(list); }, 1s);
      },
      kWait);
}

std::vector<std::uint32_t> PageJourneyTest::ComboFace(int x, int y) {
  std::vector<std::uint32_t> screen;
  int width = 0, height = 0;
  if (!x_->Capture(0, screen, width, height)) return {};
  std::vector<std::uint32_t> face;
  // Takes up to 13 rows of 270 pixels, cut at the screen's edges.
  for (int row = std::max(0, y - 6); row < std::min(height, y + 7); ++row)
    for (int column = std::max(0, x - 170); column < std::min(width, x + 100); ++column)
      face.push_back(screen[std::size_t(row) * std::size_t(width) + std::size_t(column)]);
  return face;
}

std::string PageJourneyTest::JournalOf(const std::vector<std::string>& kinds) const {
  std::string text;
  for (const std::string& line : host_->Journal())
    for (const std::string& kind : kinds)
      if (line.rfind(kind + ": ", 0) == 0) text += "  " + line + "\n";
  return text;
}

std::optional<std::string> PageJourneyTest::LineWith(const std::vector<std::string>& lines,
                                                     const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    // The parts may stand in any order.
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return std::nullopt;
}

}  // namespace journeys
