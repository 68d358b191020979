#pragma once
// The PDF export presets of the session.

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/export/ExportIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the session workspace (0x2513), persistent: the presets in list order. Each entry has two
// flags: the first is set on presets added by the add-preset command (the user's own presets),
// the second on presets the user changed in the preset editor.
class IPDFPresetList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPDFPRESETLIST;

  virtual int32 GetNumPresets() const = 0;
  // The name of the entry at the index; kFalse (name untouched) outside the list.
  virtual bool16 GetNthPresetName(int32 index, PMString& name) const = 0;
  virtual bool16 IsNthPresetUserPreset(int32 index) const = 0;
  virtual bool16 IsNthPresetChanged(int32 index) const = 0;
  // The index of the preset of that name (exact comparison), -1 when absent.
  virtual int32 FindPreset(const PMString& name) const = 0;
  // Lets the user edit the entry in the preset editor: non-zero when the preset changed. The
  // stand-in opens no editor: it answers the scripted answer (SetEditScript), and when that is
  // non-zero sets the entry's description to the scripted description and its second flag. Each
  // call is journaled ("preset").
  virtual int32 EditPreset(int32 index, int32 mode) = 0;
  // The entry's preset object; a null reference outside the list.
  virtual UIDRef GetNthPresetRef(int32 index) const = 0;

  // The stand-in's script for EditPreset (answer 0 until set).
  virtual void SetEditScript(int32 answer, const PMString& description) = 0;
  // The host's bookkeeping (the preset commands): inserts before the index (-2 or the count
  // appends), removes the entry at the index; sets an entry's flags.
  virtual void InsertPreset(int32 index, UID preset, bool16 userPreset) = 0;
  virtual void RemovePreset(int32 index) = 0;
  virtual void SetNthPresetFlags(int32 index, bool16 userPreset, bool16 changed) = 0;
};

}  // namespace hs
