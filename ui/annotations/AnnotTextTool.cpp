// The text-note tool.

#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotTool.h"

namespace
{

// Supplies only a name key and a toolbox widget to AnnotTool; the box is drawn by
// AnnotTextTracker.
class AnnotTextTool final : public AnnotTool
{
public:
    explicit AnnotTextTool(hs::IPMUnknown* boss)
        : AnnotTool(boss, kCreationToolType, kAnnotTextToolStringKey, kAnnotTextToolWidget)
    {
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotTextTool, kAnnotTextToolImpl);
