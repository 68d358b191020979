#include "ui/properties/sheets/ZelObjectPropertyMgr.h"

#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/properties/sheets/ZelObjectPropertyEI.h"
#include "ui/properties/sheets/ZelObjectPropertyPage.h"

ZelObjectPropertyMgr& ZelObjectPropertyMgr::GetInstance()
{
    static ZelObjectPropertyMgr manager;
    return manager;
}

// The sheets are made in this order: library, document, publication, instance group, publication
// instance, function object, page, editorial item, advert, folder, task, user, department, binary,
// sketch. Making the editorial-item, advert, library and document sheets fetches their filter
// definitions from the server.
ZelObjectPropertyMgr::ZelObjectPropertyMgr()
{
    const auto add = [this](std::unique_ptr<ZelObjectProperty> sheet) {
        const int kind = sheet->GetKind();
        sheets_[kind] = std::move(sheet);
    };
    add(std::make_unique<ZelObjectPropertyPage>());
    add(std::make_unique<ZelObjectPropertyEI>());
}

ZelObjectPropertyMgr::~ZelObjectPropertyMgr() = default;

ZelObjectProperty* ZelObjectPropertyMgr::GetObjectProperty(int kind) const
{
    const auto found = sheets_.find(kind);
    return found != sheets_.end() ? found->second.get() : nullptr;
}
