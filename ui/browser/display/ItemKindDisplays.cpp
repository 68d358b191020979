#include "ui/browser/display/ItemKindDisplays.h"

#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/display/ZelItemDisplayAd.h"
#include "ui/browser/display/ZelItemDisplayBinaries.h"
#include "ui/browser/display/ZelItemDisplayDocument.h"
#include "ui/browser/display/ZelItemDisplayEI.h"
#include "ui/browser/display/ZelItemDisplayInstGroup.h"
#include "ui/browser/display/ZelItemDisplayInstPub.h"
#include "ui/browser/display/ZelItemDisplayLibrary.h"
#include "ui/browser/display/ZelItemDisplayObjFunc.h"
#include "ui/browser/display/ZelItemDisplayPage.h"
#include "ui/browser/display/ZelItemDisplayPublication.h"
#include "ui/browser/display/ZelItemDisplayTask.h"
#include "ui/browser/display/ZelItemDisplayUser.h"

namespace {

// The thirteen instances and their table, built together on first use.
struct DisplayInstances
{
    ZelItemDisplay base;
    ZelItemDisplayPublication publication;
    ZelItemDisplayInstGroup instGroup;
    ZelItemDisplayInstPub instPub;
    ZelItemDisplayObjFunc objFunc;
    ZelItemDisplayPage page;
    ZelItemDisplayEI ei;
    ZelItemDisplayDocument document;
    ZelItemDisplayLibrary library;
    ZelItemDisplayAd ad;
    ZelItemDisplayTask task;
    ZelItemDisplayUser user;
    ZelItemDisplayBinaries binaries;
    // The map points at members of this same object, so it is declared after them: it is built
    // last and destroyed first.
    const std::map<int, ZelItemDisplay*> table{
        {0, &base},         {1, &publication}, {2, &instGroup}, {3, &instPub}, {4, &objFunc},  {5, &page},
        {6, &ei},           {7, &document},    {8, &library},   {9, &ad},      {10, &base},    {11, &base},
        {12, &task},        {13, &user},       {14, &base},     {15, &base},   {16, &binaries}};
};

const DisplayInstances& Instances()
{
    static const DisplayInstances instances;
    return instances;
}

// Builds the displays while the library loads, before any view asks for one.
[[maybe_unused]] const DisplayInstances& builtAtLoad = Instances();

// Displays standing in for kinds; empty outside tests.
std::map<int, ZelItemDisplay*>& DisplayOverrides()
{
    static std::map<int, ZelItemDisplay*> overrides;
    return overrides;
}

} // namespace

const std::map<int, ZelItemDisplay*>& ItemKindDisplays()
{
    return Instances().table;
}

ZelItemDisplay* GetItemDisplay(int kind)
{
    const std::map<int, ZelItemDisplay*>& overrides = DisplayOverrides();
    if (!overrides.empty())
    {
        const auto standIn = overrides.find(kind);
        if (standIn != overrides.end())
            return standIn->second;
    }
    const std::map<int, ZelItemDisplay*>& table = ItemKindDisplays();
    // lower_bound gives the first key not below the kind, so the key must still be compared. Kind
    // -1 lands on key 0 and fails that comparison; kind 17 lands on the end. Both answer null.
    const auto entry = table.lower_bound(kind);
    if (entry == table.end() || entry->first != kind)
        return nullptr;
    return entry->second;
}

void SetItemDisplayOverride(int kind, ZelItemDisplay* display)
{
    if (display == nullptr)
        DisplayOverrides().erase(kind);
    else
        DisplayOverrides()[kind] = display;
}
