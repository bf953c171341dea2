#pragma once
// The figures every side-by-side bench reports: the program's and the
// baseline's p50 and p99 (in the unit the samples were taken) and their
// ratios, from samples of both sides taken in the same run, with the
// machine's load as they were taken (a figure holds only if it holds on a
// busy machine too).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

inline double Percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

// The machine's load average over the last minute (0 when unreadable).
inline double CargaDaMaquina() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().split(' ').value(0).toDouble();
}

inline void ContarRazoes(benchmark::State& estado, const std::vector<double>& programa, const std::vector<double>& base) {
    const double p50p = Percentil(programa, 0.5), p99p = Percentil(programa, 0.99);
    const double p50b = Percentil(base, 0.5), p99b = Percentil(base, 0.99);
    estado.counters["programa_p50"] = p50p;
    estado.counters["programa_p99"] = p99p;
    estado.counters["base_p50"] = p50b;
    estado.counters["base_p99"] = p99b;
    estado.counters["razao_p50"] = p50b > 0 ? p50p / p50b : 0;
    estado.counters["razao_p99"] = p99b > 0 ? p99p / p99b : 0;
    estado.counters["carga_1min"] = CargaDaMaquina();
}

// The two sides of a pair, each going first every other time, so that
// neither always finds the pages and caches the other one just warmed.
template <class Programa, class Base>
void EmTurnos(int& vez, Programa&& programa, Base&& base) {
    if (vez++ % 2) {
        base();
        programa();
    } else {
        programa();
        base();
    }
}

// Wall time of `trabalho` in microseconds.
template <class Trabalho>
double Microssegundos(Trabalho&& trabalho) {
    QElapsedTimer t;
    t.start();
    trabalho();
    return double(t.nsecsElapsed()) / 1000.0;
}
