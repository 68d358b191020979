// Which page an item belongs to, and where pages stand (0x832).

#include "host/database/IDataBase.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/documents/IPageStructure.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/layout/IPageList.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Places items on pages and pages within their spreads. The owner lookup is the base: the page
// lookup narrows its answer to document pages, using the master test, which reads the page
// structure on the database's root object. Page positions combine the facing-pages setting with
// that test and the page list.
class LayoutUtils final : public CPMUnknown<ILayoutUtils> {
public:
  explicit LayoutUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetOwnerUID(const UIDRef& item) const override {
    if (item.IsNull()) return kInvalidUID;
    IDataBase* db = item.GetDataBase();
    // A page is answered before any geometry is looked at, so it owns itself.
    if (db->GetClass(item.GetUID()) == kPageBoss) return item.GetUID();
    const UID spread = layout::SpreadOf(db, item.GetUID());
    if (spread == kInvalidUID || spread == item.GetUID()) return spread;
    const UID page = layout::PageUnder(db, item.GetUID());
    return page != kInvalidUID ? page : spread;
  }

  UID GetPageUID(const UIDRef& item) const override {
    const UID owner = GetOwnerUID(item);
    // The owner may be a spread, for an item on the pasteboard; the class test sorts that out
    // before the master test.
    if (owner == kInvalidUID || item.GetDataBase()->GetClass(owner) != kPageBoss) return kInvalidUID;
    return IsMasterPage(UIDRef(item.GetDataBase(), owner)) ? kInvalidUID : owner;
  }

  bool16 IsMasterPage(const UIDRef& page) const override {
    InterfacePtr<IPageStructure> structure(Structure(page));
    return structure && structure->IsMasterSpread(structure->GetSpreadOfPage(page.GetUID())) ? kTrue : kFalse;
  }

  bool16 IsSpread(const UIDRef& object) const override {
    return layout::IsSpread(object.GetDataBase(), object.GetUID()) ? kTrue : kFalse;
  }

  PagePosition GetPagePosition(const UIDRef& page) const override {
    if (page.IsNull()) return kSinglePage;
    InterfacePtr<IDocumentSetupPrefs> setup(layout::DocumentOf(page.GetDataBase()), IID_IDOCUMENTSETUPPREFS);
    if (!setup || !setup->IsFacingPages()) return kSinglePage;
    // Master pages are placed by their order in their own spread and must be handled before the
    // page list is asked. With pages A, B and C, A is left and both B and C are right.
    if (IsMasterPage(page)) {
      InterfacePtr<IPageStructure> structure(Structure(page));
      const std::vector<UID> pages = structure->GetPagesOf(structure->GetSpreadOfPage(page.GetUID()));
      return !pages.empty() && pages.front() == page.GetUID() ? kLeftPage : kRightPage;
    }
    InterfacePtr<IPageList> list(layout::DocumentOf(page.GetDataBase()), IID_IPAGELIST);
    const int32 index = list ? list->GetPageIndex(page.GetUID()) : -1;
    if (index < 0) return kSinglePage;
    // The index is 0-based: index 0 is page 1, odd, so right; index 1 is page 2, so left.
    return (index + 1) % 2 == 1 ? kRightPage : kLeftPage;
  }

private:
  // A null object gives null here, which lets the master test answer kFalse without a check of its
  // own.
  static IPageStructure* Structure(const UIDRef& object) {
    if (object.IsNull()) return nullptr;
    IDataBase* db = object.GetDataBase();
    return static_cast<IPageStructure*>(db->Instantiate(db->GetRootUID(), IID_IPAGESTRUCTURE));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LayoutUtils, kLayoutUtilsImpl);

}  // namespace hs
