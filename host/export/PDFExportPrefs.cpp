// The settings of a PDF export (0x2507, persistent on presets).
//
// Stored form: name, description, the other lines of the preset file joined by line feeds (a line
// holds none), option A and option B (int32).

#include "host/commands/ErrorUtils.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/detail/PresetFile.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Public changes call PreDirty before they touch a field, while the private SetLines leaves that
// to its caller. The preset file's other lines are held as one joined string, so SetLines and
// GetOtherLines must agree on the separator.
class PDFExportPrefs final : public CPMUnknown<IPDFExportPrefs> {
public:
  explicit PDFExportPrefs(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetDescription(const PMString& description, int32) override {
    PreDirty();
    description_ = description;
  }
  void GetDescription(PMString& description, int32) const override { description = description_; }

  int32 ReadFromFile(const IDFile& file) override {
    exporting::PresetFileContent content;
    std::string error;
    // Parsed into a local, so a failed read returns before PreDirty and before any field has
    // changed.
    if (!exporting::ReadPresetFile(file.GetPath(), content, error)) {
      Journal::Write("preset", "read failed: " + error);
      return kFailure;
    }
    PreDirty();
    name_ = PMString(content.name);
    description_ = PMString(content.description);
    SetLines(content.otherLines);
    Journal::Write("preset", "read " + file.GetPath().string());
    return kSuccess;
  }

  int32 WriteToFile(const IDFile& file) const override {
    // The values fill the struct by position; swapping name and description would still compile
    // and write each in the other's place.
    exporting::PresetFileContent content{name_.GetUTF8String(), description_.GetUTF8String(), GetOtherLines()};
    std::string error;
    if (!exporting::WritePresetFile(file.GetPath(), content, error)) {
      Journal::Write("preset", "write failed: " + error);
      return kFailure;
    }
    Journal::Write("file-written", file.GetPath().string());
    return kSuccess;
  }

  void SetName(const PMString& name) override {
    PreDirty();
    name_ = name;
  }
  PMString GetName() const override { return name_; }

  void SetOptionA(int32 value) override {
    PreDirty();
    optionA_ = value;
  }
  int32 GetOptionA() const override { return optionA_; }
  void SetOptionB(int32 value) override {
    PreDirty();
    optionB_ = value;
  }
  int32 GetOptionB() const override { return optionB_; }

  // Reads the source only through its interface, so it works with any implementation. The one
  // PreDirty covers all the assignments below.
  void CopyFrom(const IPDFExportPrefs& other) override {
    PreDirty();
    name_ = other.GetName();
    other.GetDescription(description_);
    SetLines(other.GetOtherLines());
    optionA_ = other.GetOptionA();
    optionB_ = other.GetOptionB();
  }

  std::vector<std::string> GetOtherLines() const override {
    std::vector<std::string> lines;
    // Needed because the loop below adds a line before it tests for the end: an empty string would
    // come back as one empty line instead of none.
    if (!hasLines_) return lines;
    const std::string joined = lines_.GetUTF8String();
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = joined.find('\n', start);
      // The last piece has no line feed after it, so it takes the rest of the string and ends the
      // loop. Empty pieces are kept: "a", line feed, line feed, "b" gives three lines, the middle
      // one empty.
      lines.push_back(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }
  void SetOtherLines(const std::vector<std::string>& lines) override {
    PreDirty();
    SetLines(lines);
  }

  // The stream moves each value in the direction it is open for, so this one sequence both loads
  // and saves. Reordering, dropping or retyping a call would misread data already stored.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    stream->XferString(description_);
    stream->XferBool(hasLines_);
    stream->XferString(lines_);
    stream->XferInt32(optionA_);
    stream->XferInt32(optionB_);
  }

private:
  // A line feed inside a line would split it when read back; it becomes a space.
  void SetLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The separator goes before each line but the first, so n lines give n - 1 line feeds and
      // split back into n. A first line "x", line feed, "y" and a second line "z" are stored as "x
      // y", line feed, "z": still two lines.
      if (i) joined += '\n';
      for (char c : lines[i]) joined += c == '\n' ? ' ' : c;
    }
    lines_ = PMString(joined);
    hasLines_ = lines.empty() ? kFalse : kTrue;
  }

  PMString name_;
  PMString description_;
  bool16 hasLines_ = kFalse;  // tells no lines from one empty line
  PMString lines_;
  int32 optionA_ = 0;
  int32 optionB_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PDFExportPrefs, kPDFExportPrefsImpl);

}  // namespace hs
