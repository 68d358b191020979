// Typing one character into a tagged run of a system document with the model's text-command hooks
// and story observer registered, against the stand-in's insert command with no plug-in hooks.

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/KelDocument.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/PlugIn.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModelCmds.h"
#include "session/ZelLoginData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// The model's resources, without its text-command hooks when asked.
hs::PlugInResources Resources(bool withHooks)
{
    hs::PlugInResources resources = ZelModelResources();
    // Both variants load the same model plug-in; the variant without hooks only loses the
    // pre-process and post-process providers. The erase works on this function's own copy, so the
    // next call starts from the full list again.
    if (!withHooks) {
        auto& providers = resources.serviceProviders;
        providers.erase(std::remove_if(providers.begin(), providers.end(),
                                       [](const auto& provider) {
                                           return provider.boss == kCVyKelTextPreProcessBoss ||
                                                  provider.boss == kCVyKelTextPostProcessBoss;
                                       }),
                        providers.end());
    }
    return resources;
}

void TypeIntoTaggedRun(benchmark::State& state, bool withHooks)
{
    // The plug-in is given the address of these resources, so they are declared before it and
    // outlive it.
    const hs::PlugInResources resources = Resources(withHooks);
    hs::PlugIn model{&resources};
    hs::TestHost host;
    host.LoadPlugIn(&model);
    {
        // Document, text helper and interface pointers live in this inner block, so that they are
        // gone before the host shuts down below.
        hs::DocBuilder doc;
        hs::TextBuilder text(doc);
        KelDocument document(doc.GetDocument());
        document.SetDocumentId(7);
        document.SaveDocData();
        const hs::UID story = text.AddStory("Hello world");
        const hs::UIDRef ref(doc.GetDataBase(), story);
        const hs::InterfacePtr<IZelTagUtils> tagUtils(host->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(tagUtils->CreateTagAttribute(L"Hello", 3, 6, 9));
        // The range of 5 from index 0 covers "Hello", so the timed insert at index 2 falls inside
        // the tagged run.
        text.ApplyAttribute(story, 0, 5, tag.get());
        // The hooks alone are not enough for this variant: the story's observer is attached here
        // as well. If the story has no such observer, the run goes on without it.
        if (withHooks) {
            if (const hs::InterfacePtr<hs::IObserver> observer{ref, ZelEdtStoryObserver::kObserverIID})
                observer->AutoAttach();
        }
        if (const hs::InterfacePtr<IZelLoginData> loginData{host->GetWorkspaceRef(), IZelLoginData::kDefaultIID})
            loginData->SetContentAutoUpdate(true);
        ZelLoginData::GetInstance().Attach();
        const hs::InterfacePtr<hs::ITextModelCmds> commands(ref, hs::IID_ITEXTMODELCMDS);
        // Made once and shared by the commands, so that building the string is not timed.
        const auto character = std::make_shared<hs::WideString>(hs::PMString("x"));
        for (auto _ : state) {
            // The new character goes between "e" and "l". Nothing is undone: after three
            // iterations the story reads "Hexxxllo world", so a longer run types into a longer
            // story.
            const hs::InterfacePtr<hs::ICommand> command(commands->InsertCmd(2, character));
            benchmark::DoNotOptimize(hs::CmdUtils::ProcessCommand(command.get()));
        }
        // These two instances outlive this function, which Google Benchmark may call several times
        // while it settles the iteration count. They are detached and reset while the document
        // still exists, so that the next call starts afresh.
        ZelLoginData::GetInstance().Detach();
        VyKelTextUpdateManager::GetInstance().Reset();
    }
    host->ShutDown();
}

BENCHMARK_CAPTURE(TypeIntoTaggedRun, model_hooks_and_observer, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TypeIntoTaggedRun, host_insert_only, false)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
