// The free-hand sketch tool.

#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotTool.h"

namespace
{

// Supplies only a name key and a toolbox widget; AnnotTool does the set-up and the login request,
// AnnotSketchTracker the drawing.
class AnnotSketchTool final : public AnnotTool
{
public:
    explicit AnnotSketchTool(hs::IPMUnknown* boss)
        : AnnotTool(boss, kCreationToolType, kAnnotSketchToolStringKey, kAnnotSketchToolWidget)
    {
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSketchTool, kAnnotSketchToolImpl);
