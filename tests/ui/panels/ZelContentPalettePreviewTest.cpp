// The content palette's "Preview EI" against the simulated server: a failing check-in stops it
// before the export, and the export group's "URL" reaches a recording xdg-open first on PATH as one
// argument, or nothing starts.

#include "ui/panels/ZelContentPalette.h"

#include "common/ScopedTempFolder.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/list/ItemsQueryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kPreviewExportGroup = 27;

// Each run leaves "run.<pid>" with one file per argument and "count".
const char* const kPreviewFakeOpen = R"(#!/bin/sh
d="$ZEL_FAKE_OPEN_DIR/run.$$"
mkdir "$d"
n=0
for a in "$@"; do n=$((n+1)); printf '%s' "$a" > "$d/arg$n"; done
printf '%s' "$n" > "$d/count"
)";
const char* const kPreviewFakeId = R"(#!/bin/sh
: > "$ZEL_FAKE_OPEN_DIR/id-ran"
)";

std::string ReadPreviewFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SimValue ExportParamRow(const wchar_t* name, const wchar_t* value)
{
    return SimValue::Array({SimValue::String(name), SimValue::Empty(), SimValue::String(value)});
}

class ZelContentPalettePreviewTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        for (const auto& [name, text] : {std::pair{"xdg-open", kPreviewFakeOpen}, std::pair{"id", kPreviewFakeId}}) {
            std::ofstream(folder_.Path() / name, std::ios::binary) << text;
            fs::permissions(folder_.Path() / name, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "";
        ::setenv("PATH", (folder_.Path().string() + ":" + oldPath_).c_str(), 1);
        ::setenv("ZEL_FAKE_OPEN_DIR", folder_.Path().c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("ZEL_FAKE_OPEN_DIR");
        ItemsQueryTest::TearDown();
    }

    // The arguments of each xdg-open run, waiting a little for a started one.
    std::vector<std::vector<std::string>> Runs(bool expectOne)
    {
        std::vector<std::vector<std::string>> runs;
        for (int attempt = 0; attempt < 100; ++attempt) {
            runs.clear();
            for (const auto& entry : fs::directory_iterator(folder_.Path())) {
                if (entry.path().filename().string().rfind("run.", 0) != 0 || !fs::exists(entry.path() / "count"))
                    continue;
                std::vector<std::string> arguments;
                const int count = std::stoi(ReadPreviewFile(entry.path() / "count"));
                for (int i = 1; i <= count; ++i)
                    arguments.push_back(ReadPreviewFile(entry.path() / ("arg" + std::to_string(i))));
                runs.push_back(arguments);
            }
            if (!expectOne || !runs.empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return runs;
    }

    ScopedTempFolder folder_;
    std::string oldPath_;
};

TEST_F(ZelContentPalettePreviewTest, TheExportGroupsUrlReachesTheBrowserAsOneArgumentOrNothingStarts)
{
    struct Case
    {
        const wchar_t* url;
        bool opened;
    };
    for (const Case& c : {Case{L"http://cms.example/preview?id=501", true},
                          Case{L"https://cms.example/p?x=$(id)&y=`id`;id", true}, Case{L"file:///x", false},
                          Case{L"", false}}) {
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            if (entry.path().filename().string().rfind("run.", 0) == 0)
                fs::remove_all(entry.path());
        server_.SetAnswer(kPreviewExportGroup,
                          SimAnswer::Data({SimValue::Array({ExportParamRow(L"url", L"http://lower.example/"),
                                                            ExportParamRow(L"URL", c.url)})}));
        const int before = Count(kPreviewExportGroup);
        EXPECT_EQ(ZelContentPalette::OpenExportGroupUrl(4, 501), c.opened);
        ASSERT_EQ(Count(kPreviewExportGroup), before + 1);
        const SimRequest request = server_.Journal().RequestsForCode(kPreviewExportGroup).back();
        EXPECT_EQ(request.params->items.at(0), SimValue::Int(4));
        EXPECT_EQ(request.params->items.at(1), SimValue::Int(6));
        EXPECT_EQ(request.params->items.at(2), SimValue::Int(501));
        const auto runs = Runs(c.opened);
        if (c.opened) {
            ASSERT_EQ(runs.size(), 1u);
            const std::string expected = juce::String(c.url).toStdString();
            EXPECT_EQ(runs[0], std::vector<std::string>{expected});
        } else {
            EXPECT_TRUE(runs.empty());
        }
    }
    EXPECT_FALSE(fs::exists(folder_.Path() / "id-ran")) << "no shell ran the text";
}

TEST_F(ZelContentPalettePreviewTest, AFailingCheckInShowsItsMessageAndExportsNothing)
{
    ScriptedModalService modal;
    ZelContentPalette palette;
    const auto row = SimServerRow::ServerObject(6, 501).Int(29, 4).ToArray();
    ZelItemRef ei = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    palette.ItemSelected(ei.Get());
    ASSERT_TRUE(palette.GetPreviewEiButton().isVisible());
    modal.Answer(1);
    palette.PreviewEi(); // no front document: the check-in order fails
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Zel");
    EXPECT_EQ(modal.Requests()[0].iconKind, 2);
    EXPECT_FALSE(modal.Requests()[0].message.isEmpty());
    EXPECT_EQ(Count(kPreviewExportGroup), 0);
    EXPECT_TRUE(Runs(false).empty());
}

} // namespace
