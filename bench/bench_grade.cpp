// Painting one screenful of a 100,000-row grid: TGradeBS with its own cell
// drawing against a stock QTableView over the same model. Each frame scrolls
// to another page first so every frame draws rows it has not drawn before.
#include "platform/base/Decimal.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
TModeloConsulta& Modelo() {
    static TModeloConsulta* m = [] {
        auto modelo = new TModeloConsulta;
        std::vector<QVariantList> linhas;
        linhas.reserve(100'000);
        for (int i = 0; i < 100'000; ++i)
            linhas.push_back({i + 1, QStringLiteral("Produto de teste número %1").arg(i + 1),
                              QVariant::fromValue(Decimal(int64_t(i) * 137 % 1'000'000, 2)),
                              QVariant::fromValue(Decimal(i % 50, 3)), QDate(2025, 1, 1).addDays(i % 365),
                              i % 3 ? QStringLiteral("S") : QStringLiteral("N")});
        modelo->Definir({"CODIGO", "DESCRICAO", "VALOR", "QUANTIDADE", "EMISSAO", "ATIVO"}, {}, std::move(linhas));
        return modelo;
    }();
    return *m;
}

void PintarTelas(benchmark::State& estado, QTableView& grade) {
    grade.resize(1100, 720);
    grade.show();
    QApplication::processEvents();
    QImage quadro(grade.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* barra = grade.verticalScrollBar();
    const int passo = std::max(1, barra->pageStep());
    int posicao = 0;
    for (auto _ : estado) {
        posicao = (posicao + passo) % std::max(1, barra->maximum());
        barra->setValue(posicao);
        grade.render(&quadro);
        benchmark::DoNotOptimize(quadro.constBits());
    }
    estado.counters["linhas_por_quadro"] = double(grade.viewport()->height()) / grade.rowHeight(0);
}

void BM_QuadroGradeBS(benchmark::State& estado) {
    TGradeBS grade;
    grade.setModel(&Modelo());
    grade.Coluna(5)->Checkbox = true;
    PintarTelas(estado, grade);
}

void BM_QuadroQTableViewPadrao(benchmark::State& estado) {
    QTableView grade;
    grade.setModel(&Modelo());
    grade.verticalHeader()->setDefaultSectionSize(QFontMetrics(grade.font()).height() + 6);
    PintarTelas(estado, grade);
}
}

BENCHMARK(BM_QuadroGradeBS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadroQTableViewPadrao)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
