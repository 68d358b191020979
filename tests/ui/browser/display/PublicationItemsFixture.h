#pragma once
// Items of the publication structure built from server rows, with a configuration unit whose page
// and publication-instance stages the simulated server answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

namespace publication_items_test {

using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

constexpr int kGetCE = 7;
constexpr int kPageStagesCode = 145;
constexpr int kIPStagesCode = 157;

// The unit of every fixture item.
constexpr int kCE = 3;

// Page stages in order: draft, laid out, printed (the final stage), archived (past the final one).
constexpr int kDraft = 11;
constexpr int kLaidOut = 12;
constexpr int kPrinted = 13;
constexpr int kArchived = 14;
constexpr juce::uint32 kDraftColour = 0x1020f0;
constexpr juce::uint32 kLaidOutColour = 0xf0e010;
constexpr juce::uint32 kPrintedColour = 0xe010e0;
constexpr juce::uint32 kArchivedColour = 0x808080;

// Publication-instance stages.
constexpr int kOpen = 31;
constexpr int kClosed = 32;

/// The server runs and answers the unit kCE with its page and publication-instance stages; the
/// items made here are released at tear-down.
class PublicationItemsTest : public config_cache_test::ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        std::vector<SimValue> unit{I(kCE), S(L"Diario"), I(102), I(1)};
        for (int element = 4; element <= 15; ++element)
            unit.push_back(I(0));
        server_.SetAnswer(kGetCE, ListAnswer({ValueRow(std::move(unit))}));
        server_.SetAnswer(kPageStagesCode,
                          ListAnswer({ValueRow({I(kDraft), S(L"Draft"), I(kDraftColour), I(1)}),
                                      ValueRow({I(kLaidOut), S(L"Laid out"), I(kLaidOutColour), I(2)}),
                                      ValueRow({I(kPrinted), S(L"Printed"), I(kPrintedColour), I(3)}),
                                      ValueRow({I(kArchived), S(L"Archived"), I(kArchivedColour), I(4)})},
                                     {I(kPrinted)}));
        server_.SetAnswer(kIPStagesCode, ListAnswer({ValueRow({I(kOpen), S(L"Open"), I(0), I(0)}),
                                                     ValueRow({I(kClosed), S(L"Closed"), I(0), I(0)})}));
    }

    void TearDown() override
    {
        items_.clear();
        ConfigCacheTest::TearDown();
    }

    /// The cached item of the row, held until tear-down.
    ZelItem* Make(const SimServerRow& row)
    {
        const auto array = row.ToArray();
        items_.push_back(ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false)));
        EXPECT_TRUE(items_.back()) << "no item made";
        return items_.back().Get();
    }

    /// A page of the unit: its system number, stage and stage colour.
    ZelItem* Page(int id, int number, int stage = kDraft, int colour = 0x336699)
    {
        return Make(SimServerRow::ServerObject(5, id).Int(12, kCE).Int(16, number).Int(3, stage).Int(31, colour));
    }

    /// A publication instance of the unit with page-stage counts (stage, pages).
    ZelItem* Instance(int id, const std::vector<std::pair<int, int>>& stages)
    {
        std::vector<SimServerRow> rows;
        for (const auto& [stage, pages] : stages)
            rows.push_back(SimServerRow(2).Int(0, stage).Int(1, pages));
        return Make(SimServerRow::ServerObject(3, id).Int(9, kCE).Text(4, L"instance").Rows(23, rows));
    }

    std::vector<ZelItemRef> items_;
};

} // namespace publication_items_test
