// The text-note tool.

#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotCreationTool.h"

namespace
{

class AnnotTextTool final : public AnnotCreationTool
{
public:
    explicit AnnotTextTool(hs::IPMUnknown* boss) : AnnotCreationTool(boss, kAnnotTextToolStringKey, kAnnotTextToolWidget) {}
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotTextTool, kAnnotTextToolImpl);
