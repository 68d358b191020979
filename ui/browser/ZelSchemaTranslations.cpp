#include "ui/browser/ZelSchemaTranslations.h"

void LoadSchemaTranslations()
{
}
