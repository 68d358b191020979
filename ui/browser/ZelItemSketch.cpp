/*
 * Reads a sketch's name and owner from its server row and groups its module pairs into pages. Fill
 * passes the whole row to ModuleManager::Load, which rebuilds the page list, while each page keeps
 * its own pairs sorted. Pages stay in the order in which their numbers first appear.
 */
#include "ui/browser/ZelItemSketch.h"

#include <algorithm>

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemSketch::ModuleManager::ModulePage::ModulePage(int pageNumber) : pageNumber_(pageNumber) {}

ZelItemSketch::ModuleManager::ModulePage::~ModulePage() = default;

void ZelItemSketch::ModuleManager::ModulePage::AddModule(int first, int second)
{
    modules_.emplace_back(first, second);
    // Swapping the members makes the second value the leading key: (5, 1) comes before (2, 3),
    // which comes before (4, 3).
    std::sort(modules_.begin(), modules_.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
}

ZelItemSketch::ModuleManager::~ModuleManager() = default;

void ZelItemSketch::ModuleManager::Load(const vys__array& sketchRow)
{
    pages_.clear();
    item_rows::ForEachRow(sketchRow, 6, [this](const vys__array& geometry) {
        const int pageNumber = geometry.GetInt(0);
        const vys__array* firsts = geometry.GetArray(1);
        const vys__array* seconds = geometry.GetArray(2);
        // Leaves this callback alone, so a row lacking either list adds no page.
        if (firsts == nullptr || seconds == nullptr)
            return;
        const int count = std::min(firsts->__sizeitem, seconds->__sizeitem);
        for (int j = 0; j < count; ++j) {
            // The lookup sits inside the pair loop, so a row without pairs makes no page, and rows
            // that share a page number add to the same page.
            auto page = std::find_if(pages_.begin(), pages_.end(),
                                     [pageNumber](const auto& p) { return p->GetPageNumber() == pageNumber; });
            if (page == pages_.end())
                page = pages_.insert(pages_.end(), std::make_unique<ModulePage>(pageNumber));
            (*page)->AddModule(firsts->GetInt(j), seconds->GetInt(j));
        }
    });
}

ZelItemSketch::ZelItemSketch(const SOBase& object) : ZelItem(18)
{
    UpdateFromServerObject(object);
}

ZelItemSketch::~ZelItemSketch() = default;

void ZelItemSketch::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    name_ = row.GetString(3);
    ownerId_ = row.GetInt(4);
    ownerName_ = row.GetString(5);
    modules_.Load(row);
}
