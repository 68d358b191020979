// The PDF export presets of the session (0x2513, persistent on the session workspace).
//
// Stored form: a uint32 entry count, then per entry the preset's UID and its two flags.

#include "host/database/IDataBase.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

#include <algorithm>

namespace hs {

namespace {

// An entry holds just a preset's UID and flags; the name and settings are read from the preset
// object through IPDFExportPrefs. An entry can outlast its object, so lookups go through
// GetNthPresetRef, which tests the UID. The edit script is not part of the stored form.
class PDFPresetList final : public CPMUnknown<IPDFPresetList> {
public:
  explicit PDFPresetList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetNumPresets() const override { return static_cast<int32>(entries_.size()); }

  bool16 GetNthPresetName(int32 index, PMString& name) const override {
    // Relies on GetNthPresetRef for the range check: a bad index or an invalid UID gives a null
    // reference, and so no interface.
    InterfacePtr<IPDFExportPrefs> prefs(GetNthPresetRef(index), IID_IPDFEXPORTPREFS);
    if (!prefs) return kFalse;
    name = prefs->GetName();
    return kTrue;
  }

  bool16 IsNthPresetUserPreset(int32 index) const override { return InList(index) ? entries_[index].userPreset : kFalse; }
  bool16 IsNthPresetChanged(int32 index) const override { return InList(index) ? entries_[index].changed : kFalse; }

  // Entries whose name cannot be read are passed over, and among equal names the lowest index
  // wins.
  int32 FindPreset(const PMString& name) const override {
    PMString entryName;
    for (int32 i = 0; i < GetNumPresets(); ++i) {
      if (GetNthPresetName(i, entryName) && entryName == name) return i;
    }
    return -1;
  }

  int32 EditPreset(int32 index, int32 mode) override {
    PMString name;
    if (!GetNthPresetName(index, name)) {
      Journal::Write("preset", "edit of entry " + std::to_string(index) + ": no such entry");
      return 0;
    }
    Journal::Write("preset", "edit \"" + name.GetUTF8String() + "\" mode " + std::to_string(mode) + " answers " +
                                 std::to_string(editAnswer_));
    if (editAnswer_ != 0) {
      // Used without a null check because GetNthPresetName succeeded above, which needs both an
      // index in the list and this same interface on the preset.
      InterfacePtr<IPDFExportPrefs>(GetNthPresetRef(index), IID_IPDFEXPORTPREFS)->SetDescription(editDescription_);
      // Hands the first flag back as it is, so only the second one changes.
      SetNthPresetFlags(index, entries_[index].userPreset, kTrue);
    }
    return editAnswer_;
  }

  UIDRef GetNthPresetRef(int32 index) const override {
    // The range test must come first, since entries_[index] may not be read outside the list.
    if (!InList(index) || !GetDataBase()->IsValidUID(entries_[index].preset)) return UIDRef();
    return UIDRef(GetDataBase(), entries_[index].preset);
  }

  void SetEditScript(int32 answer, const PMString& description) override {
    editAnswer_ = answer;
    editDescription_ = description;
  }

  void InsertPreset(int32 index, UID preset, bool16 userPreset) override {
    PreDirty();
    // Only an index from 0 to count - 1 inserts before an entry; anything else appends. With three
    // entries, index 1 puts the new one second, while 3, -2 and 9 put it last.
    const auto at = index >= 0 && index < GetNumPresets() ? entries_.begin() + index : entries_.end();
    entries_.insert(at, Entry{preset, userPreset, kFalse});
  }

  void RemovePreset(int32 index) override {
    if (!InList(index)) return;
    PreDirty();
    // Later entries move down by one, so indexes a caller noted earlier no longer fit. The preset
    // object itself is not deleted here.
    entries_.erase(entries_.begin() + index);
  }

  void SetNthPresetFlags(int32 index, bool16 userPreset, bool16 changed) override {
    if (!InList(index)) return;
    PreDirty();
    entries_[index].userPreset = userPreset;
    entries_[index].changed = changed;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // Holds the current size for writing; when reading, the transfer replaces it with the stored
    // count.
    uint32 count = static_cast<uint32>(entries_.size());
    stream->XferUInt32(count);
    if (stream->IsReading()) {
      entries_.clear();
      for (uint32 i = 0; i < count; ++i) {
        Entry entry;
        Transfer(stream, entry);
        // Tested before the entry is added, so a partly read entry is dropped and a count larger
        // than the data ends at the first failed read.
        if (stream->GetStreamState() != kStreamStateGood) break;
        entries_.push_back(entry);
      }
    } else {
      for (Entry& entry : entries_) Transfer(stream, entry);
    }
  }

private:
  struct Entry {
    UID preset = kInvalidUID;
    bool16 userPreset = kFalse;
    bool16 changed = kFalse;
  };

  // The UID passes through a plain uint32 that the stream can fill; after a read, the assignment
  // back is what stores it in the entry.
  static void Transfer(IPMStream* stream, Entry& entry) {
    uint32 uid = entry.preset;
    stream->XferUInt32(uid);
    entry.preset = uid;
    stream->XferBool(entry.userPreset);
    stream->XferBool(entry.changed);
  }

  bool InList(int32 index) const { return index >= 0 && index < GetNumPresets(); }

  std::vector<Entry> entries_;
  int32 editAnswer_ = 0;
  PMString editDescription_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PDFPresetList, kPDFPresetListImpl);

}  // namespace hs
