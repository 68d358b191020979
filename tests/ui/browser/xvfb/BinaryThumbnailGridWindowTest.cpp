// Binaries listed by a query against the simulated server, their thumbnails downloaded into the
// repository, and the list switched to its thumbnail grid in a window: each cell shows its own image,
// and the damaged and huge pictures a hostile server sends show the placeholder.

#include "ui/browser/list/VyItemsList.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "soap/Commands/SOBase.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "tests/TestPictures.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/browser/thumbnails/ZelThumbnailViewComp.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace binary_thumbnail_grid_test {

namespace fs = std::filesystem;
using namespace config_cache_test;
using namespace query_definition_rows;
using namespace items_query_test;

constexpr int kExecuteQuery = 267;
constexpr int kDownloadThumbnails = 83;

struct GridBinary
{
    int id;
    const wchar_t* name;
    juce::uint32 colour;
};

const std::vector<GridBinary> kGridBinaries{{701, L"Harbour", 0xffd03030}, {702, L"Market", 0xff30a040},
                                            {703, L"Bridge", 0xff3050d0},  {704, L"Tower", 0xffe0b020},
                                            {705, L"Beach", 0xff20b0c0}};

// A PNG of one colour, in memory.
std::string PngBytes(juce::Colour colour, int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return std::string(static_cast<const char*>(stream.getData()), stream.getDataSize());
}

// The binary id of a thumbnail request (the first int of its record).
std::optional<int> FirstIntOf(const SimValue& value)
{
    if (value.kind == SimValue::Kind::Int)
        return static_cast<int>(value.number);
    for (const SimValue& item : value.items)
        if (const std::optional<int> found = FirstIntOf(item))
            return found;
    return std::nullopt;
}

class BinaryThumbnailGridTest : public ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        login_->loginName = L"ana";
        server_.SetAnswer(kGetQueryDef, LinesAnswer({}));
        std::vector<SimValue> rows;
        for (const GridBinary& binary : kGridBinaries)
            rows.push_back(SimServerRow::ServerObject(16, binary.id)
                               .Text(3, binary.name)
                               .Text(9, std::to_wstring(binary.id) + L"_thumb.png")
                               .ToValue());
        server_.SetAnswer(kExecuteQuery, SimAnswer::Data({SimValue::Array({}), I(5), SimValue::Array(std::move(rows))}));
        // Answers each binary's thumbnail, "<id>_thumb.png", in the binary's colour (landscape
        // images, as thumbnails mostly are), or the bytes the test puts in its place.
        server_.SetScript(kDownloadThumbnails, [this](const SimRequest& request) {
            const int id = request.params ? FirstIntOf(request.params->items.at(0)).value_or(0) : 0;
            juce::Colour colour = juce::Colours::black;
            for (const GridBinary& binary : kGridBinaries)
                if (binary.id == id)
                    colour = juce::Colour(binary.colour);
            const auto given = thumbnails_.find(id);
            const std::string bytes = given != thumbnails_.end() ? given->second : PngBytes(colour, 120, 80);
            return SimAnswer::Data({SimValue::File(
                "BinariesFile", std::to_string(id) + "_thumb.png:" + std::to_string(bytes.size()), bytes)});
        });
    }

    static fs::path ThumbnailsFolder()
    {
        return KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetBinariesPath(true);
    }

    bool AllThumbnailsWritten() const
    {
        if (const_cast<SimulatedServer&>(server_).Journal().CountForCode(kDownloadThumbnails)
            < static_cast<int>(kGridBinaries.size()))
            return false;
        for (const GridBinary& binary : kGridBinaries)
            if (!fs::exists(ThumbnailsFolder() / (std::to_string(binary.id) + "_thumb.png")))
                return false;
        return true;
    }

    // Runs the query, waits for the thumbnails' downloads, shows the list's grid in a window and
    // waits until every cell's thumbnail has been decoded; the grid's panel, null on a failure.
    ZelThumbnailsPanel* ShowTheGrid(VyItemsList& list)
    {
        EXPECT_EQ(list.RunQuery(31, 0, false, nullptr), 5);
        if (!PumpUntil([this] { return AllThumbnailsWritten(); }, 10000))
            return nullptr;
        PumpMessages(100);
        list.SetDisplayMode(1);
        list.setBounds(100, 100, 3 * ZelThumbnailsPanel::kCellWidth + 20, 2 * ZelThumbnailsPanel::kCellHeight + 4);
        list.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        list.setVisible(true);
        if (!PumpUntil([&list] { return list.isShowing(); }, 3000))
            return nullptr;
        ZelThumbnailsPanel* panel = list.GetThumbnailsPanel();
        if (panel == nullptr || panel->GetThumbnailCount() != static_cast<int>(kGridBinaries.size()) ||
            !AllThumbnailsDecoded(*panel))
            return nullptr;
        return panel;
    }

    // Waits until every cell's thumbnail has been decoded (off the message thread) and shown.
    static bool AllThumbnailsDecoded(const ZelThumbnailsPanel& panel)
    {
        const bool decoded = PumpUntil(
            [&panel] {
                for (int index = 0; index < panel.GetThumbnailCount(); ++index)
                    if (panel.GetThumbnail(index)->IsThumbnailPending())
                        return false;
                return true;
            },
            10000);
        PumpMessages(50);
        return decoded;
    }

    // A thumbnail's bytes by binary id, in place of the coloured PNG; set before the query.
    std::map<int, std::string> thumbnails_;
};

TEST_F(BinaryThumbnailGridTest, DownloadedThumbnailsFillTheGridInTheListsOrder)
{
    ZelLookAndFeel lookAndFeel(true);
    VyItemsList list(16, 0, 0, nullptr);
    list.setLookAndFeel(&lookAndFeel);
    ZelThumbnailsPanel* panel = ShowTheGrid(list);
    ASSERT_NE(panel, nullptr);
    const juce::Image rendering = RenderComponent(list);
    for (int index = 0; index < panel->GetThumbnailCount(); ++index) {
        SCOPED_TRACE(index);
        ZelThumbnailViewComp* cell = panel->GetThumbnail(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetItem()->GetId(), kGridBinaries[index].id);
        const juce::Point<int> centre =
            list.getLocalPoint(cell, cell->GetImageArea().getCentre());
        EXPECT_EQ(rendering.getPixelAt(centre.x, centre.y).getARGB(), kGridBinaries[index].colour)
            << "cell at " << centre.x << ", " << centre.y;
    }
    const std::filesystem::path file = SaveComponentSnapshot(list, "grid");
    CheckScreenshotFile(file, list.getWidth(), list.getHeight());

    list.removeFromDesktop();
    list.setLookAndFeel(nullptr);
}

// What a hostile server sent as thumbnails (each crashed or nearly exhausted the client when the
// toolkit's own loader read it): every cell of such a picture shows the same placeholder as a cell
// of a binary without a thumbnail, with one WARN line naming the file and why; the good picture
// beside them shows; and no picture's claimed size was ever allocated.
TEST_F(BinaryThumbnailGridTest, DamagedAndHugeThumbnailsShowThePlaceholder)
{
    using namespace test_pictures;
    const std::string jpeg = FlatJpeg(120, 80, 200, 30, 30);
    const std::map<int, std::pair<std::string, std::string>> hostile{
        {702, {"\x89PNG", "the file is neither a PNG nor a JPEG picture"}},
        {703, {PngWithBadPaletteChecksum(), "PNG: PLTE: CRC error"}},
        {704, {jpeg.substr(0, jpeg.size() / 2), "JPEG: Premature end of JPEG file"}},
        {705, {PngClaiming(16000, 16000),
               "the picture is 16000 x 16000 pixels, more than the 50000000 allowed (SETTINGS.MaxPicturePixels)"}},
    };
    for (const auto& [id, picture] : hostile)
        thumbnails_[id] = picture.first;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;

    ZelLookAndFeel lookAndFeel(true);
    VyItemsList list(16, 0, 0, nullptr);
    list.setLookAndFeel(&lookAndFeel);
    ZelThumbnailsPanel* panel = ShowTheGrid(list);
    ASSERT_NE(panel, nullptr);

    // The placeholder as a binary without a thumbnail shows it, in a cell of the same size.
    ZelItemRef bare = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(
        *SOBase::CreateFromRow(SimServerRow::ServerObject(16, 799).Text(3, L"Bare").ToArray().get()), false));
    ZelThumbnailViewComp reference(bare.Get());
    reference.setLookAndFeel(&lookAndFeel);
    reference.setSize(panel->GetThumbnail(0)->getWidth(), panel->GetThumbnail(0)->getHeight());
    const juce::Image placeholder = RenderComponent(reference);

    const std::string logs = server_call_test::ReadLogs(LogFolder());
    for (int index = 0; index < panel->GetThumbnailCount(); ++index) {
        ZelThumbnailViewComp* cell = panel->GetThumbnail(index);
        const int id = cell->GetItem()->GetId();
        SCOPED_TRACE(id);
        const juce::Image shown = RenderComponent(*cell);
        const juce::Rectangle<int> area = cell->GetImageArea();
        const auto found = hostile.find(id);
        if (found == hostile.end()) {
            EXPECT_TRUE(cell->GetThumbnailImage().isValid());
            EXPECT_EQ(shown.getPixelAt(area.getCentreX(), area.getCentreY()).getARGB(), kGridBinaries[index].colour);
            continue;
        }
        EXPECT_FALSE(cell->GetThumbnailImage().isValid());
        int differing = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                differing += shown.getPixelAt(x, y) != placeholder.getPixelAt(x, y);
        EXPECT_EQ(differing, 0) << "the image area is the placeholder";
        const std::string line = "[WARN] picture \"" + (ThumbnailsFolder() / (std::to_string(id) + "_thumb.png")).string() +
                                 "\" not shown: " + found->second.second + "\n";
        EXPECT_NE(logs.find(line), std::string::npos) << line << logs;
    }
    CheckScreenshotFile(SaveComponentSnapshot(list, "hostile"), list.getWidth(), list.getHeight());
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT((usage.ru_maxrss - peakBefore) * 1024L, 200L << 20) << "no claimed size was allocated";

    reference.setLookAndFeel(nullptr);
    list.removeFromDesktop();
    list.setLookAndFeel(nullptr);
}

} // namespace binary_thumbnail_grid_test
