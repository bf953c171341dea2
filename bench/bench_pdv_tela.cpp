// 50 barcodes scanned into the till's real window (quick-till mode): each
// code typed key by key 2 ms apart, then Enter, as a scanner does. Measured:
// the time from the last Enter to the new line painted in the item grid,
// reported as p50 and p99, beside the bare work of the same item on the
// Firebird C API (BaseNuaFirebird.h) on the same database.
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "BaseNuaFirebird.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/db/Script.h"
#include "pos/telas/FrmPDV.h"
#include "support/BancoMigrado.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
constexpr int kProdutos = 2000;
constexpr int kCodigos = 50;

const char* kLoja = R"(
update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO, CAIXA_RAPIDO) values (1, 'LOJA', 'N', 'S') matching (CODIGO);
update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values (1, '2', 1, 1) matching (EMPRESA);
update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, PDV) values ('CAIXA-01', 'S', 'S') matching (NOME);
delete from CONTAS;
insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO, LOTE, ID_USUARIO, DATA_ABERTURA) values (3, 'CAIXA 01', 'S', 'A', 'S', 41, 1, current_date);
insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL) values (900000, 'X', 1, 'PDV', 9, 0);
set term ^ ;
execute block as
  declare variable i integer = 1;
begin
  while (i <= 2000) do
  begin
    insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, CODBARRA, UNIDADE, ATIVO)
      values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 1000000, 9.90, 7890000000000 + :i, 'UN', 'S');
    i = i + 1;
  end
end^
set term ; ^
commit;
)";

// Notes the first paint of the item grid after it was armed.
class TPintura : public QObject {
public:
    bool armado = false;
    bool pintou = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (armado && e->type() == QEvent::Paint) pintou = true;
        return false;
    }
};

void BM_CinquentaCodigosNaJanela(benchmark::State& estado) {
    TBancoMigrado banco;
    {
        TConexao c;
        c.Params = banco.Parametros();
        c.Conectar();
        ExecutarScript(c, kLoja);
        c.Desconectar();
    }
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    ConsultasDe(dados);
    TBaseNua nua(banco.Parametros(), 900000);
    std::vector<double> tela, base;
    int passados = 0;
    for (auto _ : estado) {
        TFrmPDV pdv(dados);
        pdv.setWindowModality(Qt::NonModal);
        pdv.resize(1366, 768);
        pdv.show();
        QApplication::setActiveWindow(&pdv);
        QApplication::processEvents();
        TPintura pintura;
        pdv.DBGridP->viewport()->installEventFilter(&pintura);
        for (int i = 0; i < kCodigos; ++i) {
            // Each code once, so every Enter adds a line (no summing).
            const QString codigo = QString::number(7890000000000LL + 1 + (passados++ * 37) % kProdutos);
            for (QChar c : codigo) {
                QTest::keyClick(pdv.EdtProdutoP, c.toLatin1());
                QTest::qWait(2);
            }
            const int antes = pdv.FItens->rowCount();
            pintura.armado = true;
            pintura.pintou = false;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(pdv.EdtProdutoP, Qt::Key_Return);
            while (!pintura.pintou) QApplication::processEvents(QEventLoop::AllEvents, 5);
            tela.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
            pintura.armado = false;
            if (pdv.FItens->rowCount() != antes + 1) {
                const std::string erro = QStringLiteral("o item %1 nao entrou (%2 linhas, campo \"%3\")")
                                             .arg(codigo)
                                             .arg(pdv.FItens->rowCount())
                                             .arg(pdv.EdtProdutoP->text())
                                             .toStdString();
                estado.SkipWithError(erro.c_str());
                return;
            }
            t.restart();
            nua.Item(codigo.toUtf8());
            base.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
        }
        pdv.FSairSemPerguntar = true;
        pdv.close();
    }
    estado.counters["tela_p50_us"] = Percentil(tela, 0.5);
    estado.counters["tela_p99_us"] = Percentil(tela, 0.99);
    estado.counters["nua_p50_us"] = Percentil(base, 0.5);
    estado.counters["nua_p99_us"] = Percentil(base, 0.99);
    estado.counters["razao_p99"] = Percentil(base, 0.99) > 0 ? Percentil(tela, 0.99) / Percentil(base, 0.99) : 0;
}
BENCHMARK(BM_CinquentaCodigosNaJanela)->Iterations(3)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return PrincipalDoBench<QApplication>(argc, argv);
}
