// The main of every Google Benchmark here: the program's start-up registrations, then the runner.
#include "platform/qt/picture_ico.h"
#include "vellum/table/item_kinds.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    vellum::RegisterItemKinds();
    platform::RegisterQtPictureDecoders();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
