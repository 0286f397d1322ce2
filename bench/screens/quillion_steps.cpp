// The program as shipped, with the reading's steps switched off that QUILLION_BENCH_OFF names
// (comma-separated, as `bench_pictures --steps` lists them): the ablation reads the screens
// through the whole program with it. Built with the benchmarks only, never installed.
#include "app/ProgramMain.h"
#include "engine/Pipeline.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    const QStringList off =
        qEnvironmentVariable("QUILLION_BENCH_OFF").split(u',', Qt::SkipEmptyParts);
    for (const QString& name : off) {
        Ocr::EStep step{};
        if (!Ocr::StepByName(name, &step)) {
            std::fprintf(stderr, "no step named %s\n", qPrintable(name));
            return 2;
        }
        Ocr::CPipeline::SetOn(step, false);
    }
    return ProgramMain(argc, argv);
}
