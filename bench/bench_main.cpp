// The main of every Google Benchmark here: the program's start-up registration, then the runner.
#include "vellum/table/item_kinds.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    vellum::RegisterItemKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
