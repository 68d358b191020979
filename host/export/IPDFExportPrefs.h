#pragma once
// The settings of a PDF export.

#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/export/ExportIDs.h"
#include "host/objects/IPMUnknown.h"

#include <string>
#include <vector>

namespace hs {

// On PDF export presets (persistent), on the add-preset command and on the PDF export command
// (0x2507): a name, a description, the two integer options the PDF export reports, and the other
// lines of a preset file, kept as read.
class IPDFExportPrefs : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPDFEXPORTPREFS;

  // The description; `which` is accepted as the host takes it (1).
  virtual void SetDescription(const PMString& description, int32 which = 1) = 0;
  virtual void GetDescription(PMString& description, int32 which = 1) const = 0;
  // Reads every setting from a preset file (see PresetFile.h): 0 on success, non-zero when the
  // file cannot be read or is not a preset file; the settings are unchanged then.
  virtual int32 ReadFromFile(const IDFile& file) = 0;
  // Writes every setting to a preset file: 0 on success, non-zero when it could not be written.
  virtual int32 WriteToFile(const IDFile& file) const = 0;
  virtual void SetName(const PMString& name) = 0;
  virtual PMString GetName() const = 0;

  // The two options (0 unless set).
  virtual void SetOptionA(int32 value) = 0;
  virtual int32 GetOptionA() const = 0;
  virtual void SetOptionB(int32 value) = 0;
  virtual int32 GetOptionB() const = 0;

  // Every setting of the other settings (a style's preferences copied into an export's).
  virtual void CopyFrom(const IPDFExportPrefs& other) = 0;
  // The preset file's other lines, in file order.
  virtual std::vector<std::string> GetOtherLines() const = 0;
  virtual void SetOtherLines(const std::vector<std::string>& lines) = 0;
};

}  // namespace hs
