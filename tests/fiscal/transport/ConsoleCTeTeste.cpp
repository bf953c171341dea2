// The console's rules: the list filter, cancellation and number voiding
// against the simulated authority, and the numeric columns read as
// fixed-point decimals.
#include "LojaCTe.h"

#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"

namespace {
class ConsoleCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        comp = std::make_unique<TComponenteCTe>(config, certificado);
        comp->DefinirArquivoCAs(sim->ArquivoCA());
        comp->DefinirLimiteSegundos(2);
    }
    void TearDown() override {
        EnderecosCTe::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
    }
    // The CT-e authorised by the simulated authority.
    void Autorizar() {
        const TCTeMontado m = Montar();
        comp->Carregar(m.Xml);
        TContingenciaCTe::AssinarEValidar(*comp);
        TResultadoEnvioDFe r;
        TContingenciaCTe::Enviar(*comp, 1, r);
        ASSERT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado);
        Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'T', CHAVE = '%1', PROTOCOLO = '%2' where CODIGO = %3")
                .arg(m.Chave, r.Protocolo).arg(cte.Codigo));
    }
    QStringList Numeros(TFiltroConsoleCTe f) {
        f.empresa = 1;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2027, 12, 31);
        auto q = ListarCTe(*con, f);
        QStringList r;
        for (; !q->Eof(); q->Proximo()) r << q->Campo(1).ComoTexto();
        return r;
    }
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TComponenteCTe> comp;
};
}  // namespace

TEST_F(ConsoleCTe, CancelamentoSoMudaASituacaoQuandoRegistrado) {
    Autorizar();
    sim->Roteirizar([] { TSefazSimulada::TPasso p; p.cStat = 220; return p; }());
    TResultadoEventoCTe r = CancelarCTe(*con, *comp, cte.Codigo, "Frete cancelado pelo cliente");
    EXPECT_FALSE(r.registrado);
    EXPECT_EQ(r.cStat, 220);
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "T");
    r = CancelarCTe(*con, *comp, cte.Codigo, "Frete cancelado pelo cliente");
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "C");
    EXPECT_EQ(sim->CTeCancelados().size(), 1);
    // A row not authorised is left alone, nothing is sent.
    const int antes = sim->Requisicoes().size();
    EXPECT_FALSE(CancelarCTe(*con, *comp, cte.Codigo, "Frete cancelado pelo cliente").registrado);
    EXPECT_EQ(sim->Requisicoes().size(), antes);
    EXPECT_EQ(comp->FormaEmissao(), TFormaEmissao::teNormal);
}

TEST_F(ConsoleCTe, InutilizarCriaAsLinhasQueFaltamSoNaSerie) {
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 11 where CODIGO = %1").arg(cte.Codigo));
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO) values (9001, 1, 10, 57, 2, 'A')");
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO) values (9002, 1, 12, 67, 1, '1')");
    const TResultadoEventoCTe r = InutilizarCTe(*con, *comp, 1, 26, 1, 10, 12, "QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO");
    ASSERT_TRUE(r.registrado) << r.cStat << " " << r.xMotivo.toStdString() << sim->UltimoErro().toStdString();
    const char* esperado[] = {"1:57:I:CHAVE NÃO GERADA", "1:57:I:-", "1:57:I:CHAVE NÃO GERADA"};
    for (int n = 10; n <= 12; ++n)
        EXPECT_EQ(Valor(QStringLiteral("select SERIE || ':' || MODELO || ':' || SITUACAO || ':' || coalesce(CHAVE, '-') from "
                                       "CTE_MASTER where NUMERO = %1 and SERIE = 1 and MODELO = 57").arg(n)),
                  QString::fromUtf8(esperado[n - 10])) << n;
    EXPECT_EQ(Valor("select count(*) from CTE_MASTER where SITUACAO = 'I'"), "3");
    EXPECT_EQ(Valor("select SITUACAO from CTE_MASTER where CODIGO = 9001"), "A");   // another series
    EXPECT_EQ(Valor("select SITUACAO from CTE_MASTER where CODIGO = 9002"), "1");   // a CT-e OS
    try {
        InutilizarCTe(*con, *comp, 1, 26, 1, 10, 12, "CURTA");
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Justificativa de Inutilização deve ter mais de 15 caracteres!");
    }
    EXPECT_THROW(InutilizarCTe(*con, *comp, 1, 26, 1, 12, 10, "QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"), Excecao);
}

TEST_F(ConsoleCTe, FiltroPorColunaComParametros) {
    Sql("delete from CTE_MASTER");
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, DATA, CHAVE, PROTOCOLO, TOTAL) values "
        "(1, 1, 12, 57, 1, 'T', '2026-12-01', '43261211222333000181570010000000121000000012', '143000000000001', 1.50)");
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, DATA, CHAVE, PROTOCOLO, TOTAL) values "
        "(2, 1, 125, 57, 1, 'T', '2026-12-02', '43261211222333000181570010000001251000001250', '143000000000002', 1.49)");
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, DATA, TOTAL) values "
        "(3, 1, 212, 57, 1, 'A', '2026-12-03', 9)");
    TFiltroConsoleCTe f;
    f.texto = "12";
    EXPECT_EQ(Numeros(f), QStringList({"12", "125"}));
    f.coluna = "Total";
    f.texto = "1,5";
    EXPECT_EQ(Numeros(f), QStringList{"12"});
    f.texto = "x' or 1=1 --";
    EXPECT_EQ(Numeros(f), QStringList{});
    f.coluna = "Chave";
    f.texto = "0000001251";
    EXPECT_EQ(Numeros(f), QStringList{});
    f.pesquisaPorParte = true;
    EXPECT_EQ(Numeros(f), QStringList{"125"});
    f.texto = "%";
    EXPECT_EQ(Numeros(f), QStringList{});
    f.texto.clear();
    f.decrescente = true;
    f.coluna = "Número";
    EXPECT_EQ(Numeros(f), QStringList({"125", "12"}));
    f.situacao = "A";
    EXPECT_EQ(Numeros(f), QStringList{"212"});
    EXPECT_EQ(TextoSituacaoCTe("O"), "CONTINGÊNCIA");
    EXPECT_EQ(TextoSituacaoCTe("A", false), "ABERTO");
    EXPECT_EQ(TextoSituacaoMDFe("E"), "ENCERRADO");
}

// Money and quantity columns come back as fixed-point decimals with their scale: no adjustment is needed.
TEST_F(ConsoleCTe, ColunasNumericasSaoDecimaisDeEscalaFixa) {
    TConsulta q(*con, QStringLiteral("select VALOR_CARGA, QTD from CTE_MASTER where CODIGO = %1").arg(cte.Codigo));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoDecimal().ParaTexto(), "25000.00");
    EXPECT_EQ(q.Campo(1).ComoDecimal().ParaTexto(), "1250.500");
}
