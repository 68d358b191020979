// Languages (0x2D0C, persistent: name and id), the language lists of documents and of the
// application (0x2D0D, persistent: the language UIDs) and the add-language command (0x2D08).

#include "host/database/DataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"

namespace hs {

namespace {

// Keeps languages as persistent objects and lists them by UID, for a document or for the
// application. Lookups go through Languages(), which on first use fills the application's list
// from the built-in table; a document's list holds just what was read or appended. The command
// copies the language it carries into a new object and appends that to the target list, unless the
// id is already there.
constexpr const char* kNoLanguage = "[No Language]";

// The application's languages (decided): name and id.
struct BuiltInLanguage {
  const char* name;
  int16 id;
};
// The order counts: entries are appended as they stand here, so a list filled from an empty state
// has the no-language entry at index 0 and "English: USA" at index 1.
constexpr BuiltInLanguage kBuiltIn[] = {
    {kNoLanguage, 0x0000}, {"English: USA", 0x0009}, {"English: UK", 0x0109}, {"German: 2006 Reform", 0x0207},
    {"French", 0x000C},    {"Italian", 0x0010},      {"Spanish", 0x000A},
};

class Language final : public CPMUnknown<ILanguage> {
public:
  explicit Language(IPMUnknown* boss) : CPMUnknown(boss) {}
  PMString GetName() const override { return name_; }
  int16 GetLanguageID() const override { return id_; }
  void Set(const PMString& name, int16 id) override {
    PreDirty();
    name_ = name;
    // The name is literal text to be shown as given, not a key to be looked up in a translation
    // table.
    name_.SetTranslatable(kFalse);
    id_ = id;
  }
  // Null leaves the language as it was. Otherwise the copy goes through Set, so it is marked as a
  // change like any other.
  void CopyFrom(const ILanguage* other) override {
    if (other) Set(other->GetName(), other->GetLanguageID());
  }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    stream->XferInt16(id_);
  }

private:
  PMString name_;
  int16 id_ = 0;
};

class LanguageList final : public CPMUnknown<ILanguageList> {
public:
  explicit LanguageList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetLanguageCount() const override { return static_cast<int32>(Languages().size()); }
  UID GetNthLanguageUID(int32 n) const override { return layout::UIDAt(Languages(), n); }
  // Goes by the name, not the id: a language with id 0 under another name counts as usable. False
  // also when no language object is found at the index.
  bool16 IsUsable(int32 n) const override {
    InterfacePtr<ILanguage> language(UIDRef(GetDataBase(), GetNthLanguageUID(n)), IID_ILANGUAGE);
    return language && !(language->GetName() == PMString(kNoLanguage)) ? kTrue : kFalse;
  }
  // Ids are not forced to be unique by AppendLanguage; with duplicates the one earliest in the
  // list wins.
  UID FindByID(int16 id) const override {
    for (UID uid : Languages()) {
      InterfacePtr<ILanguage> language(UIDRef(GetDataBase(), uid), IID_ILANGUAGE);
      if (language && language->GetLanguageID() == id) return uid;
    }
    return kInvalidUID;
  }
  UID FindByName(const PMString& name) const override {
    for (UID uid : Languages()) {
      InterfacePtr<ILanguage> language(UIDRef(GetDataBase(), uid), IID_ILANGUAGE);
      // Compares the UTF-16 units exactly, so "french" does not find "French".
      if (language && language->GetName().GetUTF16() == name.GetUTF16()) return uid;
    }
    return kInvalidUID;
  }
  ILanguage* QueryLanguageByID(int16 id) const override {
    const UID uid = FindByID(id);
    return uid == kInvalidUID ? nullptr
                              : static_cast<ILanguage*>(InstantiateInterface(UIDRef(GetDataBase(), uid), IID_ILANGUAGE));
  }
  // Does not start the first-use fill and does not look for duplicates; the command's FindByID
  // call does both before it gets here.
  void AppendLanguage(UID language) override {
    PreDirty();
    languages_.push_back(language);
  }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    // Takes languages_ directly rather than Languages(), so that storing a list does not create
    // language objects as a side effect.
    std::vector<uint32> values(languages_.begin(), languages_.end());
    layout::TransferUInt32List(stream, values);
    languages_.assign(values.begin(), values.end());
    // A list that was read is complete, even when empty; without this the application's list would
    // get the built-in languages a second time.
    if (stream->IsReading()) filled_ = true;
  }

private:
  // The application's list is filled with the host's languages when first asked.
  const std::vector<UID>& Languages() const {
    IDataBase* db = GetDataBase();
    if (!filled_ && db && db->GetKind() == IDataBase::Kind::kSession) {
      auto* self = const_cast<LanguageList*>(this);
      // Set before any object is made, so a call that comes back here during the fill returns the
      // partial list instead of starting over.
      self->filled_ = true;
      // The session's own set-up, not a command's: no undo record.
      auto* session = static_cast<DataBase*>(db);
      // The earlier state is put back afterwards, so a fill that happens while the session is
      // already being built does not end that state.
      const bool building = session->IsBuilding();
      session->SetBuilding(true);
      for (const BuiltInLanguage& entry : kBuiltIn) {
        const UID uid = layout::NewObject(db, kLanguageBoss);
        InterfacePtr<ILanguage>(UIDRef(db, uid), IID_ILANGUAGE)->Set(PMString(entry.name), entry.id);
        self->languages_.push_back(uid);
      }
      session->SetBuilding(building);
    }
    return languages_;
  }

  std::vector<UID> languages_;
  bool filled_ = false;
};

class AddLanguageCommand final : public Command {
public:
  explicit AddLanguageCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    IDataBase* db = items && items->Length() > 0 ? items->GetDataBase() : nullptr;
    InterfacePtr<ILanguageList> list(db ? items->GetRef(0) : UIDRef(), IID_ILANGUAGELIST);
    InterfacePtr<ILanguage> data(this, IID_ILANGUAGE);
    if (!list || !data) {
      layout::Refuse("add language: the item has no language list");
      return;
    }
    // A known id ends the command without an error and without a change, even if the name differs:
    // adding id 0x0009 under a new name to the filled application list leaves "English: USA" as it
    // is.
    if (list->FindByID(data->GetLanguageID()) != kInvalidUID) return;
    // The object is made in the list's own database, because the list stores bare UIDs and
    // resolves them there.
    const UID language = layout::NewObject(db, kLanguageBoss);
    InterfacePtr<ILanguage>(UIDRef(db, language), IID_ILANGUAGE)->CopyFrom(data);
    list->AppendLanguage(language);
  }

  PMString* CreateName() override { return new PMString("Add Language"); }
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Language, kLanguageImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(LanguageList, kLanguageListImpl);
HS_REGISTER_IMPLEMENTATION(AddLanguageCommand, kAddLanguageCmdImpl);

}  // namespace hs
