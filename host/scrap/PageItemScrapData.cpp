// The session's page-item scrap (0xF03): a database of its own (kind scrap) whose root holds the
// copied items. Clearing it replaces the database with a fresh one.

#include "host/database/DataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/scrap/IPageItemScrapData.h"

#include <memory>

namespace hs {

namespace {

class PageItemScrapData final : public CPMUnknown<IPageItemScrapData> {
public:
  explicit PageItemScrapData(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDRef GetRootNode() const override {
    Ensure();
    return UIDRef(db_.get(), db_->GetRootUID());
  }
  UIDList GetItemList() const override {
    Ensure();
    UIDList items(db_.get());
    for (UID item : layout::ChildrenOf(db_.get(), db_->GetRootUID())) items.Append(item);
    return items;
  }
  bool16 IsEmpty() const override { return GetItemList().IsEmpty() ? kTrue : kFalse; }
  void Clear() override {
    db_.reset();
    Ensure();
  }

private:
  void Ensure() const {
    if (db_) return;
    db_ = std::make_unique<DataBase>(IDataBase::Kind::kScrap);
    db_->CreateRoot(kScrapRootBoss);
  }

  mutable std::unique_ptr<DataBase> db_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PageItemScrapData, kPageItemScrapDataImpl);

}  // namespace hs
