// The free-hand sketch tool.

#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotCreationTool.h"

namespace
{

class AnnotSketchTool final : public AnnotCreationTool
{
public:
    explicit AnnotSketchTool(hs::IPMUnknown* boss)
        : AnnotCreationTool(boss, kAnnotSketchToolStringKey, kAnnotSketchToolWidget)
    {
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSketchTool, kAnnotSketchToolImpl);
