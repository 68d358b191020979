/*
 * Sends the interface language code to the server and binds the returned catalogue as a text
 * domain, stopping early when the call fails.
 */
#include "ui/browser/ZelSchemaTranslations.h"

#include "common/VyTranslations.h"
#include "commonZi/ZiSessionUtils.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetSchemasTrans.h"

void LoadSchemaTranslations()
{
    ZelServerCall call;
    SCGetSchemasTrans command;
    command.SetCStringParam0(GetUILanguageCode());
    if (!call.Execute(command, nullptr, true))
        return;
    int length = 0;
    const unsigned char* catalogue = command.GetCatalogue(length);
    // Binding is skipped without data, so names bound earlier stay in use.
    if (catalogue != nullptr && length > 0)
        BindDomainToMemory("xsd", catalogue, static_cast<std::size_t>(length));
}
