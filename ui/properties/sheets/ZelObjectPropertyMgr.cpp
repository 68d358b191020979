/*
 * Creates the property sheets together and looks them up by item kind. The first GetInstance call
 * runs the constructor, which files each sheet in a map under the kind the sheet itself reports.
 * GetObjectProperty then only reads that map, so a pointer it returns stays good for as long as
 * the manager lives, and callers must not delete it.
 */
#include "ui/properties/sheets/ZelObjectPropertyMgr.h"

#include "common/VyModuleState.h"

#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/properties/sheets/ZelObjectPropertyAd.h"
#include "ui/properties/sheets/ZelObjectPropertyBinary.h"
#include "ui/properties/sheets/ZelObjectPropertyDepartment.h"
#include "ui/properties/sheets/ZelObjectPropertyDocument.h"
#include "ui/properties/sheets/ZelObjectPropertyEI.h"
#include "ui/properties/sheets/ZelObjectPropertyFolder.h"
#include "ui/properties/sheets/ZelObjectPropertyGroupInstance.h"
#include "ui/properties/sheets/ZelObjectPropertyLibrary.h"
#include "ui/properties/sheets/ZelObjectPropertyPage.h"
#include "ui/properties/sheets/ZelObjectPropertyPublication.h"
#include "ui/properties/sheets/ZelObjectPropertyPublicationInstance.h"
#include "ui/properties/sheets/ZelObjectPropertyRealFunctionObject.h"
#include "ui/properties/sheets/ZelObjectPropertySketch.h"
#include "ui/properties/sheets/ZelObjectPropertyTask.h"
#include "ui/properties/sheets/ZelObjectPropertyUser.h"

ZelObjectPropertyMgr& ZelObjectPropertyMgr::GetInstance()
{
    // The factory lambda stands inside a member function because the constructor is private and
    // could not be called from outside the class.
    static VyModuleInstance<ZelObjectPropertyMgr> instance([] { return new ZelObjectPropertyMgr(); });
    return instance.Get();
}

// The sheets are made in this order: library, document, publication, instance group, publication
// instance, function object, page, editorial item, advert, folder, task, user, department, binary,
// sketch. Making the editorial-item, advert, library and document sheets fetches their filter
// definitions from the server.
ZelObjectPropertyMgr::ZelObjectPropertyMgr()
{
    // The key comes from the sheet, so no separate table of kinds has to be kept: the library
    // sheet reports 8 and lands under 8. Two sheets must not report the same kind, since the later
    // one would replace and destroy the earlier.
    const auto add = [this](std::unique_ptr<ZelObjectProperty> sheet) {
        const int kind = sheet->GetKind();
        sheets_[kind] = std::move(sheet);
    };
    add(std::make_unique<ZelObjectPropertyLibrary>());
    add(std::make_unique<ZelObjectPropertyDocument>());
    add(std::make_unique<ZelObjectPropertyPublication>());
    add(std::make_unique<ZelObjectPropertyGroupInstance>());
    add(std::make_unique<ZelObjectPropertyPublicationInstance>());
    add(std::make_unique<ZelObjectPropertyRealFunctionObject>());
    add(std::make_unique<ZelObjectPropertyPage>());
    add(std::make_unique<ZelObjectPropertyEI>());
    add(std::make_unique<ZelObjectPropertyAd>());
    add(std::make_unique<ZelObjectPropertyFolder>());
    add(std::make_unique<ZelObjectPropertyTask>());
    add(std::make_unique<ZelObjectPropertyUser>());
    add(std::make_unique<ZelObjectPropertyDepartment>());
    add(std::make_unique<ZelObjectPropertyBinary>());
    add(std::make_unique<ZelObjectPropertySketch>());
}

// Defined here rather than in the header, where the sheet class is only declared: destroying the
// unique_ptrs needs the complete type.
ZelObjectPropertyMgr::~ZelObjectPropertyMgr() = default;

ZelObjectProperty* ZelObjectPropertyMgr::GetObjectProperty(int kind) const
{
    // A lookup with find adds no entry for an unknown kind, which the map's index operator would
    // do.
    const auto found = sheets_.find(kind);
    return found != sheets_.end() ? found->second.get() : nullptr;
}
