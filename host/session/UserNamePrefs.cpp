// The user name kept on the session workspace.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/session/IUserNamePrefs.h"

namespace hs {

namespace {

// Keeps the user name in a member of this object and journals each change. Setting it opens no
// transaction; the journal entry just shows how deeply the caller has nested them.
class UserNamePrefs final : public CPMUnknown<IUserNamePrefs> {
public:
  explicit UserNamePrefs(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetUserName(const PMString& name) override {
    name_ = name;
    IDataBase* db = GetDataBase();
    // Depth 0 is written both outside a transaction and when the boss has no database.
    Journal::Write("workspace", "user name \"" + name.GetUTF8String() + "\" in transaction depth " +
                                    std::to_string(db ? db->GetTransactionDepth() : 0));
  }
  PMString GetUserName() const override { return name_; }

private:
  PMString name_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(UserNamePrefs, kUserNamePrefsImpl);

}  // namespace hs
