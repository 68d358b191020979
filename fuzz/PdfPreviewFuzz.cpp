// A PDF preview the server sends, opened and drawn by the preview's engine as the preview pane
// does (off the message thread there): the page tree walked for the real pages, each page's size
// read from its page object, the first pages interpreted and drawn small, every step under the
// pane's time and memory bounds (smaller here, so that no input outlasts a run's time-out).

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "ui/toolkit/VyPDFEngine.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static zel_fuzz::FuzzMemoryFile file;
    file.Replace(data, size);
    const std::filesystem::path path(file.GetPath());

    VyPDFEngine engine;
    engine.SetBounds(std::chrono::milliseconds(1500), std::size_t{192} << 20);
    engine.SetFolder(path.parent_path().wstring());
    if (!engine.Open(path.filename().wstring(), false))
        return 0;
    const int pages = engine.GetPageCount();
    if (pages < 0 || pages > VyPDFEngine::kMaxPages)
        std::abort(); // never more pages than the engine reports at most
    for (int page = 1; page <= pages; ++page) {
        double width = -1;
        double height = -1;
        engine.GetPageSize(page, width, height);
        if (!(width >= 0 && height >= 0))
            std::abort();
    }
    // The first two pages drawn as a small preview shows them.
    engine.SetZoom(0.1, 0.1);
    juce::Image target(juce::Image::RGB, 120, 160, true, juce::SoftwareImageType());
    juce::Graphics graphics(target);
    for (int page = 1; page <= std::min(pages, 2); ++page)
        (void)engine.Render(graphics, 0, 0, target.getBounds(), page);
    return 0;
}
