#pragma once
// The text adornments of a view's drawing: global ones on every composed line of a visible text
// frame, attribute ones on the runs whose reports added them.

#include "host/base/UIDRef.h"
#include "host/drawing/DrawIDs.h"
#include "host/drawing/IGlobalTextAdornment.h"
#include "host/drawing/ITextAdornment.h"
#include "host/objects/InterfacePtr.h"

#include <map>
#include <vector>

namespace hs {

class IComposedLine;
class IDataBase;
class RecordingPort;
struct GraphicsData;

// Lives for one drawing of a view. The global adornments are the providers of
// kGlobalTextAdornmentService present when it is made, in ascending priority (ties in
// registration order); attribute adornment objects are made once per class, on first use. Every
// call into an adornment is guarded and journaled ("adornment": "global <frame> line <n>" and
// "<class> <frame> line <n> run <start> <count>").
class TextAdornments {
public:
  TextAdornments(GraphicsData* graphics, RecordingPort* port, DrawMode mode);
  TextAdornments(const TextAdornments&) = delete;
  TextAdornments& operator=(const TextAdornments&) = delete;

  // Adorns the lines of the text frames the page item shows: the item itself when it is a text
  // frame, else the visible text frames it holds. While a frame's lines are adorned the port draws
  // in the inner coordinates of the graphic frame holding it (the line's coordinates).
  void DrawItem(IDataBase* db, UID item);

private:
  struct Made {
    InterfacePtr<ITextAdornment> adornment;
    int32 priority = 0;
  };
  void DrawFrame(IDataBase* db, UID frame, UID holder);
  // Whether a run of the story's text asks for an adornment.
  static bool HasAdornedRun(IDataBase* db, UID story);
  void DrawRuns(IComposedLine* line, UID frame);
  const Made& AdornmentOf(ClassID adornmentClass);

  GraphicsData* graphics_;
  RecordingPort* port_;
  int32 flags_;
  std::vector<InterfacePtr<IGlobalTextAdornment>> globals_;
  std::map<ClassID, Made> made_;
};

}  // namespace hs
