#pragma once
// The main of a bench that runs the program's layers on the embedded engine:
// a program folder of its own for the run, the engine's root prepared, then
// Google Benchmark with the command line's options. A bench of screens runs
// under QApplication.
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

template <class Aplicacao = QCoreApplication>
int PrincipalDoBench(int argc, char** argv) {
    Aplicacao app(argc, argv);
    QTemporaryDir pasta;
    PastaDoPrograma::Definir(pasta.path() + '/');
    PrepararRaizFirebird();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
