#pragma once
// The main of a bench that runs the program's layers on the embedded engine:
// a program folder of its own for the run, the engine's root prepared, then
// Google Benchmark with the command line's options. A bench of screens runs
// under QApplication. `aoFim` runs before the application goes: a bench that
// keeps servers or databases for the whole run lets them go there, while Qt
// and the engine are still whole, so that no server outlives the run.
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

template <class Aplicacao = QCoreApplication>
int PrincipalDoBench(int argc, char** argv, const std::function<void()>& aoFim = {}) {
    Aplicacao app(argc, argv);
    QTemporaryDir pasta;
    PastaDoPrograma::Definir(pasta.path() + '/');
    PrepararRaizFirebird();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (aoFim) aoFim();
    return 0;
}
