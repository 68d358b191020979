// Attribute reports while composing, and the stand-in's drawing style that records what they add.

#include "host/text/AttributeReports.h"

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttrReport.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

#include <algorithm>

namespace hs {

namespace {

// Keeps adornments in the order they are reported, duplicates included, and journals each as it
// arrives.
class DrawingStyle final : public CPMUnknown<IDrawingStyle> {
public:
  explicit DrawingStyle(IPMUnknown* boss) : CPMUnknown(boss) {}

  void AddAdornment(ClassID attributeClass, ClassID adornmentClass, int32 value) override {
    adornments_.push_back({attributeClass, adornmentClass, value});
    Journal::Write("text-adornment", ToHex(attributeClass) + " " + ToHex(adornmentClass) + " " + std::to_string(value));
  }
  const std::vector<Adornment>& GetAdornments() const override { return adornments_; }

private:
  std::vector<Adornment> adornments_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DrawingStyle, kDrawingStyleImpl);

InterfacePtr<IDrawingStyle> NewDrawingStyle() {
  return InterfacePtr<IDrawingStyle>(CreateObject2<IDrawingStyle>(kDrawingStyleBoss));
}

bool ReportAttribute(const IPMUnknown* attribute, IDrawingStyle* drawingStyle) {
  if (!attribute) return false;
  InterfacePtr<IAttrReport> report(attribute, IID_IATTRREPORT);
  if (!report) return false;
  CallPlugIn("attribute report", [&] {
    // The composer's questions; the stand-in's composer gives the answers no meaning.
    for (int32 (IAttrReport::*answer)() const : {&IAttrReport::Answer3, &IAttrReport::Answer4, &IAttrReport::Answer5,
                                                  &IAttrReport::Answer6, &IAttrReport::Answer7, &IAttrReport::Answer11,
                                                  &IAttrReport::Answer12})
      static_cast<void>((report.get()->*answer)());
    report->AddAdornment(nullptr, drawingStyle);
  });
  // Also true when the report threw: the answer says that a report existed, not that it finished.
  // Adornments added before the exception stay in the drawing style.
  return true;
}

int32 ReportAttributes(const AttributeBossList& attributes, IDrawingStyle* drawingStyle) {
  int32 reported = 0;
  for (int32 i = 0; i < attributes.CountBosses(); ++i) {
    InterfacePtr<IPMUnknown> attribute(attributes.QueryBossN(i, IID_IBOSS));
    if (ReportAttribute(attribute, drawingStyle)) ++reported;
  }
  return reported;
}

std::vector<RunAdornments> ComposeRunAdornments(const ITextModel* model, int32 start, int32 length) {
  std::vector<RunAdornments> out;
  if (!model) return out;
  const text::RunStore& runs = model->GetData().Strand(false);
  const int32 from = std::clamp(start, 0, runs.Total());
  // A length of zero or less gives an empty range. With 10 characters, start 8 and length 5, the
  // end 13 is cut to 10.
  const int32 to = std::clamp(length > 0 ? start + length : start, from, runs.Total());
  for (int32 position = from; position < to;) {
    // The first position may lie inside a run. For runs [0, 4) and [4, 10) and the range [2, 8),
    // the pieces are start 2 length 2 and start 4 length 4.
    const int32 n = runs.IndexAt(position);
    const int32 end = std::min(to, runs.StartN(n) + runs.RunN(n).length);
    // A fresh style per run keeps one run's adornments out of the next run's result.
    InterfacePtr<IDrawingStyle> style = NewDrawingStyle();
    if (style) ReportAttributes(*runs.RunN(n).overrides, style);
    // A run is listed even without a style or adornments, so the pieces cover the range without
    // gaps.
    out.push_back({position, end - position, style ? style->GetAdornments() : std::vector<IDrawingStyle::Adornment>{}});
    // The loop ends because the run holding position reaches past it.
    position = end;
  }
  return out;
}

}  // namespace hs
