// Opening of the back office on a migrated database: from the data module's
// creation to the main window shown with its menu (the login step answered
// at once), and the memory the process holds then.
#include "access/frmAcesso.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "app/mainwindow/frmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
long RssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A program folder whose Banco.ini points at a migrated database with a company and a user.
struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        const QString banco = dir.filePath(QStringLiteral("loja.fdb"));
        TParametrosConexao p;
        p.Definir(QStringLiteral("Database"), banco);
        p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        TConexao::CriarBanco(p);
        TConexao c;
        c.Params = p;
        c.Conectar();
        PrepararEsquemaCompleto(c);
        TConsulta(c, QStringLiteral("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA')")).Executar();
        TConsulta(c, QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) VALUES (1, 'DONO', 'x', 'S', 'S')")).Executar();
        c.Desconectar();
        QFile ini(dir.filePath(QStringLiteral("Banco.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[BD]\nIP=\nPath=" + banco.toUtf8() + "\nUSER=SYSDBA\n");
        PastaDoPrograma::Definir(dir.path());
    }
};

void AberturaAteAJanelaPrincipal(benchmark::State& state) {
    static Pasta pasta;
    long rss = 0;
    for (auto _ : state) {
        TDados dados;
        InstalarConsultasCompartilhadas(dados);
        dados.DataModuleCreate();
        if (dados.vFechaPrograma) {
            state.SkipWithError("o banco nao abriu");
            break;
        }
        QString erro;
        TfrmAcesso::AtualizarBanco(dados, erro);
        TfrmPrincipal janela(dados);
        janela.GarantirSaida = [] {};
        janela.FazerLoginPasso = [&dados](TfrmPrincipal&) {
            dados.idUsuario = 1;
            dados.vUsuario = QStringLiteral("DONO");
            dados.idEmpresa = 1;
            return false;
        };
        if (!janela.Abrir()) state.SkipWithError("a janela principal nao abriu");
        QApplication::processEvents();
        rss = RssKb();
        state.PauseTiming();
        janela.hide();
        state.ResumeTiming();
    }
    state.counters["memoria_kb"] = static_cast<double>(rss);
}
BENCHMARK(AberturaAteAJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararRaizFirebird();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
