// The fit-content command: with its boolean data (0x1003) true the content of each frame of its
// list takes the frame's bounds (scaled), else it sits at the frame's top-left at its own size.
// Frames without placed content are left as they are.

#include "host/commands/data/IBoolData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class FitContentCommand final : public Command {
public:
  explicit FitContentCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* frames = GetItemList();
    InterfacePtr<IBoolData> fit(this, IID_IBOOLDATA);
    if (!frames || !fit) return;
    IDataBase* db = frames->GetDataBase();
    for (UID frame : frames->GetUIDs()) {
      const UID content = links::ContentOf(db, frame);
      InterfacePtr<IGeometry> frameGeometry(UIDRef(db, frame), IID_IGEOMETRY);
      InterfacePtr<IGeometry> contentGeometry(UIDRef(db, content), IID_IGEOMETRY);
      if (content == frame || !frameGeometry || !contentGeometry) continue;
      const PMRect to = frameGeometry->GetPathBoundingBox();
      const PMRect own = contentGeometry->GetPathBoundingBox();
      PMMatrix matrix = PMMatrix::Translation(to.left - own.left, to.top - own.top);
      if (fit->Get() && own.Width() > 0 && own.Height() > 0) {
        matrix = PMMatrix::Scaling(to.Width() / own.Width(), to.Height() / own.Height());
        matrix.Translate(to.left - own.left * to.Width() / own.Width(), to.top - own.top * to.Height() / own.Height());
      }
      layout::SetInnerToParent(db, content, matrix);
    }
  }

  PMString* CreateName() override { return new PMString("Fit Content"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FitContentCommand, kFitContentCmdImpl);

}  // namespace hs
