// Joining 50 one-page PDFs into one: the model plug-in's PDF joiner in process against a
// "mutool merge" process (its start included) on the same files.
#include "InDesignModel/Core/VyPDFDocument.h"

#include "TestPdfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 50;

struct Inputs
{
    Inputs()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("pdf-join-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (int i = 0; i < kPages; ++i) {
            TestPdfWriter writer;
            // An A4 page in points. The first argument cycles from 0 to 0.9, so page 10 repeats
            // page 0.
            writer.AddPage(595, 842, FillRectangle(0.1 * (i % 10), 0.2, 0.5, 50, 50, 200, 300));
            files.push_back(folder / ("page" + std::to_string(i) + ".pdf"));
            writer.Save(files.back().string());
        }
    }
    ~Inputs() { fs::remove_all(folder); }

    fs::path folder;
    std::vector<fs::path> files;
};

// The files are written on the first call, which both benchmarks make before their timed loops.
// They are then shared until the static object is destroyed at exit and removes the folder.
Inputs& SharedInputs()
{
    static Inputs inputs;
    return inputs;
}

void BM_VyPDFDocumentJoin(benchmark::State& state)
{
    const Inputs& inputs = SharedInputs();
    const fs::path out = inputs.folder / "joined.pdf";
    for (auto _ : state) {
        VyPDFDocument document;
        // The first file becomes the base and page 0 of each of the other 49 is appended in order.
        // A failure ends the inner loop and skips the save.
        bool joined = document.Open(inputs.files[0].wstring());
        for (std::size_t i = 1; i < inputs.files.size() && joined; ++i)
            joined = document.AppendPage(inputs.files[i].wstring(), 0);
        if (!joined || !document.Save(out.wstring()))
            state.SkipWithError("join failed");
    }
}
BENCHMARK(BM_VyPDFDocumentJoin)->Unit(benchmark::kMillisecond);

void BM_MutoolMerge(benchmark::State& state)
{
    const Inputs& inputs = SharedInputs();
    // The command goes through a shell, so each path is put in single quotes to keep spaces in it
    // together.
    std::string command = "mutool merge -o '" + (inputs.folder / "merged.pdf").string() + "' -O garbage=3";
    for (const fs::path& file : inputs.files)
        command += " '" + file.string() + "'";
    command += " >/dev/null 2>&1";
    for (auto _ : state) {
        // The call waits for the shell and mutool to finish, so starting them is part of each
        // iteration. A missing mutool also gives a nonzero status.
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("mutool merge failed");
    }
}
BENCHMARK(BM_MutoolMerge)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
