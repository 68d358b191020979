#pragma once
// How the host asks the reports of text attributes for their adornments while it composes.

#include "host/objects/InterfacePtr.h"
#include "host/text/IDrawingStyle.h"

#include <vector>

namespace hs {

class AttributeBossList;
class ITextModel;

// A new, empty drawing style (kDrawingStyleBoss) without UID.
InterfacePtr<IDrawingStyle> NewDrawingStyle();

// Reports an attribute as the composer does for a run carrying it: makes the attribute's report
// (IID_IATTRREPORT), asks its constant answers (not interpreted) and calls its AddAdornment with
// no compose data and the drawing style. Calls into the report are guarded (an exception is
// journaled and ends that report's turn). False when the attribute has no report.
bool ReportAttribute(const IPMUnknown* attribute, IDrawingStyle* drawingStyle);

// Reports every attribute of the list, in list order, to the drawing style; answers how many had
// a report.
int32 ReportAttributes(const AttributeBossList& attributes, IDrawingStyle* drawingStyle);

// One character run of a story with the adornments its attributes added to a drawing style of its
// own.
struct RunAdornments {
  int32 start = 0;
  int32 length = 0;
  std::vector<IDrawingStyle::Adornment> adornments;
  friend bool operator==(const RunAdornments&, const RunAdornments&) = default;
};

// Composes the adornments of the character runs of [start, start + length) of the story (the
// range clamped to it; runs cut to it), in text order, as the composer asks for them run by run.
std::vector<RunAdornments> ComposeRunAdornments(const ITextModel* model, int32 start, int32 length);

}  // namespace hs
