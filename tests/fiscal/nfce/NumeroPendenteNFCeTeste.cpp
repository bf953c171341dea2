// Numbers set aside after a send without answer: voided when the authority
// does not know the old key, cancelled by substitution when it authorised
// it, and only after their 10 minutes, only the logged company's.
#include "fiscal/nfce/NumeroPendenteNFCe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"

#include <gtest/gtest.h>

namespace {

// Runs TNumeroPendenteNFCe against a migrated database and a simulated tax authority, checking
// both what is stored and what is sent. A test sets a number aside with SemResposta, ages the
// pending row through SQL, calls Resolver, then reads back the pending row, the placeholder in
// NFCE_MASTER and the simulator's request list. The order matters: ageing updates only rows that
// already exist, and a reply must be scripted before the request it answers. The connection, the
// simulator and the context built in SetUp are shared by the helpers and the test body.
class NumeroPendente : public ::testing::Test {
protected:
    void SetUp() override {
        con = banco.Conectar();
        EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
        // Must come before the client is built and before Assinada is called, since both use this
        // certificate.
        ctx.certificado = TCertificadoA1::DeBytes(
            CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"), "pfx");
        TConfigClienteSefaz cc;
        cc.uf = "SP";
        cc.modelo = "65";
        cc.arquivoCAs = sim.ArquivoCA();
        ctx.cliente = std::make_shared<TClienteSefaz>(cc, ctx.certificado);
        ctx.empresa = 1;
        ctx.cnpjEmitente = "11.222.333/0001-81";
        ctx.pastaEsquemas = NotasDeTeste::PastaEsquemas();
    }
    // Clears the static base address set in SetUp, so later tests in the same process do not keep
    // pointing at this simulator.
    void TearDown() override { EnderecosSefaz::DefinirBaseDeTeste({}); }

    // A signed note of `numero`: its key and XML.
    std::pair<QString, QByteArray> Assinada(int numero) { return NotasDeTeste::NFCeAssinada(numero, *ctx.certificado); }
    // The sale closing's move: note `codigo` sent on `antigo` without answer, now on `novo`.
    void SemResposta(int codigo, int antigo, int novo, int empresa = 1) {
        const auto [chave, xml] = Assinada(antigo);
        // The note starts as 'O' under its old number and key, which is the state
        // RegistrarERenumerar is asked to move on from.
        ExecutarSql(*con, QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, CHAVE, XML, SITUACAO) "
                                      "values (%1, %2, '1', '65', %3, '%4', null, 'O')").arg(codigo).arg(antigo).arg(empresa).arg(chave));
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(TNumeroPendenteNFCe::RegistrarERenumerar(*con, codigo, codigo + 1000, empresa, "1", antigo, chave,
                                                            QString::fromUtf8(xml), novo, "12345678"));
    }
    // The age is counted from now and replaces the previous one, so Envelhecer(9) followed by
    // Envelhecer(10) gives 10 minutes, not 19. With no where clause, it ages all pending rows.
    void Envelhecer(int minutos) {
        ExecutarSql(*con, QStringLiteral("update NFCE_NUMERO_PENDENTE set DATAHORA = dateadd(minute, -%1, current_timestamp)").arg(minutos));
    }

    // Declared before the connection, so the connection is destroyed first and the database
    // outlives it.
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con;
    TSefazSimulada sim{NotasDeTeste::PastaEsquemas()};
    TContextoPendentes ctx;
};
}  // namespace

TEST_F(NumeroPendente, NumeroQueASefazNaoConheceEInutilizadoDepoisDeDezMinutos) {
    SemResposta(701, 70, 71);
    // The note took number 71, lost its key (null reads as '-') and stayed 'O'.
    EXPECT_EQ(ValorConfirmado(*con, "select NUMERO || coalesce(CHAVE, '-') || SITUACAO from NFCE_MASTER where CODIGO = 701"), "71-O");
    EXPECT_TRUE(TNumeroPendenteNFCe::HaPendentes(*con, 1));
    EXPECT_FALSE(TNumeroPendenteNFCe::HaPendentes(*con, 2));

    // One minute short of the wait: not even the query about the old key may go out.
    Envelhecer(9);
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 0);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());

    // The limit is inclusive, so exactly 10 minutes is enough.
    Envelhecer(10);
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 1) << sim.UltimoErro().toStdString();
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO from NFCE_NUMERO_PENDENTE where NUMERO = 70"), "I");
    // The expected text is five columns joined: key INUTILIZADA, situation I, then N, N and a
    // total of 0.
    EXPECT_EQ(ValorConfirmado(*con, "select CHAVE || SITUACAO || FLAG || ABERTO || cast(TOTAL as integer) from NFCE_MASTER where NUMERO = 70"),
              "INUTILIZADAINN0");
    EXPECT_EQ(sim.Requisicoes().count("inutNFe"), 1);

    // The same number set aside again (a second terminal): voided, still one placeholder row.
    ExecutarSql(*con, "insert into NFCE_NUMERO_PENDENTE (CODIGO, FKEMPRESA, MODELO, SERIE, NUMERO, CHAVE, DATAHORA, SITUACAO) "
                   "select 99, FKEMPRESA, MODELO, SERIE, NUMERO, CHAVE, dateadd(minute, -20, current_timestamp), 'P' "
                   "from NFCE_NUMERO_PENDENTE where NUMERO = 70");
    // Only the new 'P' row is counted; the one already at 'I' is not resolved again.
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 1);
    EXPECT_EQ(ValorConfirmado(*con, "select count(*) from NFCE_MASTER where NUMERO = 70"), "1");
}

TEST_F(NumeroPendente, ChaveAutorizadaECanceladaPorSubstituicaoQuandoAContingenciaSaiAutorizada) {
    SemResposta(702, 72, 73);
    // The old note did reach the authority: its answer was what got lost.
    const QString antiga = ValorConfirmado(*con, "select CHAVE from NFCE_NUMERO_PENDENTE where NUMERO = 72");
    const QByteArray xmlAntigo = ValorConfirmado(*con, "select XML from NFCE_NUMERO_PENDENTE where NUMERO = 72").toUtf8();
    // Sends the very XML kept in the pending row, so the authority knows the old key and the
    // cancelling path is taken instead of voiding.
    ASSERT_EQ(ctx.cliente->Autorizar(xmlAntigo, 1).protocolo.cStat, 100);
    Envelhecer(11);

    // The contingency note is not authorised yet: nothing sent, no attempt counted.
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 0);
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO || TENTATIVAS from NFCE_NUMERO_PENDENTE where NUMERO = 72"), "P0");
    EXPECT_EQ(sim.Requisicoes().count("envEvento"), 0);

    const QString substituta = Assinada(73).first;
    ExecutarSql(*con, QStringLiteral("update NFCE_MASTER set SITUACAO = 'T', CHAVE = '%1' where CODIGO = 702").arg(substituta));
    // Moves the last attempt back beyond 10 minutes, so the earlier run cannot hold this one back.
    ExecutarSql(*con, "update NFCE_NUMERO_PENDENTE set ULTIMA_TENTATIVA = dateadd(minute, -11, current_timestamp)");
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 1) << sim.UltimoErro().toStdString();
    EXPECT_EQ(sim.Requisicoes().count("envEvento"), 1);
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO from NFCE_NUMERO_PENDENTE where NUMERO = 72"), "C");
    // Filtering by the old key proves that the row for 72 carries it; note 702 itself now has
    // number 73.
    EXPECT_EQ(ValorConfirmado(*con, QStringLiteral("select SITUACAO || FLAG from NFCE_MASTER where NUMERO = 72 and CHAVE = '%1'").arg(antiga)), "CN");
    EXPECT_EQ(ValorConfirmado(*con, "select count(*) from LOG_NFCE where EVENTO = 'NUMERO_RESOLVIDO' and ID_TERMINAL = 'NUMERO_PENDENTE'"), "1");
}

TEST_F(NumeroPendente, OutraEmpresaNaoEResolvidaNemContada) {
    SemResposta(703, 74, 75, 2);
    Envelhecer(30);
    EXPECT_EQ(TNumeroPendenteNFCe::Resolver(*con, ctx), 0);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO from NFCE_NUMERO_PENDENTE where NUMERO = 74"), "P");
    // A refusal comes back as false, not as an exception.
    EXPECT_FALSE(TNumeroPendenteNFCe::RegistrarERenumerar(*con, 703, 0, 2, "1", 75, "123", {}, 76, "1"));
}

namespace {
// One row of the limits table: the state before Resolver, the scripted replies and the expected
// outcome.
struct TCasoLimite {
    const char* nome;
    bool autorizadaNaSefaz;   // the old key did reach the authority
    int tentativas;           // failed attempts already counted
    int horas;                // age of the row
    int respostaConsulta, respostaPedido;   // the query's and the event's or voiding's answers (0: none asked)
    const char* situacao;     // where the row ends
    int eventos, inutilizacoes;
    const char* motivo;       // part of the reason kept
};
}  // namespace

TEST_F(NumeroPendente, LimitesDoPrazoEDasTentativas) {
    // The fifth failure is the last: 3 counted plus this one makes 4 and stays 'P', while 4 plus
    // one makes 5 and turns 'X'. For cancelling, the age decides first: at 168 hours the key is
    // still queried but no event is sent, while 167 hours still allows it.
    const TCasoLimite casos[] = {
        {"inutilizacao ja pedida (563) conta como inutilizada", false, 0, 1, 217, 563, "I", 0, 1, "cStat 563"},
        {"quinta inutilizacao recusada precisa de gente", false, 4, 1, 217, 241, "X", 0, 1, "Inutilizacao nao homologada"},
        {"quarta inutilizacao recusada segue pendente", false, 3, 1, 217, 241, "P", 0, 1, "Inutilizacao nao homologada"},
        {"quinto cancelamento recusado precisa de gente", true, 4, 1, 100, 580, "X", 1, 0, "nao registrado (cStat 580)"},
        {"autorizada ha 168 horas nao e mais cancelada", true, 0, 168, 100, 0, "X", 0, 0, "168 horas"},
        {"autorizada ha 167 horas e cancelada por substituicao", true, 0, 167, 100, 135, "C", 1, 0, "Cancelada por substituicao"},
    };
    int numero = 100;
    for (const TCasoLimite& c : casos) {
        SCOPED_TRACE(c.nome);
        // A case may end at 'P'; its leftover row would be picked up by the next Resolver call and
        // use up that case's scripted replies.
        ExecutarSql(*con, "delete from NFCE_NUMERO_PENDENTE");
        const int codigo = 800 + numero;
        SemResposta(codigo, numero, numero + 1);
        if (c.autorizadaNaSefaz) {
            const QByteArray xml = ValorConfirmado(*con, QStringLiteral("select XML from NFCE_NUMERO_PENDENTE where NUMERO = %1").arg(numero)).toUtf8();
            // Has to run before any reply is scripted, or it would consume the one meant for the
            // query.
            ASSERT_EQ(ctx.cliente->Autorizar(xml, 1).protocolo.cStat, 100);
            ExecutarSql(*con, QStringLiteral("update NFCE_MASTER set SITUACAO = 'T', CHAVE = '%1' where CODIGO = %2")
                               .arg(Assinada(numero + 1).first).arg(codigo));
        }
        ExecutarSql(*con, QStringLiteral("update NFCE_NUMERO_PENDENTE set TENTATIVAS = %1, DATAHORA = dateadd(hour, -%2, "
                                      "current_timestamp)").arg(c.tentativas).arg(c.horas));
        // The request list grows across cases, so each case compares differences from these
        // counts.
        const int eventosAntes = sim.Requisicoes().count("envEvento"), inutAntes = sim.Requisicoes().count("inutNFe");
        TSefazSimulada::TPasso consulta;
        consulta.cStat = c.respostaConsulta;
        // Replies are queued in the order they are used: the query's first, then the event's or
        // the voiding's.
        sim.Roteirizar(consulta);
        // With 0 nothing more is queued, as an unused reply would answer the next case's query.
        if (c.respostaPedido) {
            TSefazSimulada::TPasso pedido;
            pedido.cStat = c.respostaPedido;
            pedido.xMotivo = QStringLiteral("Rejeicao %1").arg(c.respostaPedido);
            // 135 is the accepted event, so it carries no rejection text.
            if (c.respostaPedido == 135) pedido.xMotivo.clear();
            sim.Roteirizar(pedido);
        }
        TNumeroPendenteNFCe::Resolver(*con, ctx);
        EXPECT_EQ(ValorConfirmado(*con, QStringLiteral("select SITUACAO from NFCE_NUMERO_PENDENTE where NUMERO = %1").arg(numero)), c.situacao)
            << sim.UltimoErro().toStdString();
        EXPECT_TRUE(ValorConfirmado(*con, QStringLiteral("select MOTIVO from NFCE_NUMERO_PENDENTE where NUMERO = %1").arg(numero))
                        .contains(QLatin1String(c.motivo)));
        EXPECT_EQ(sim.Requisicoes().count("envEvento") - eventosAntes, c.eventos);
        EXPECT_EQ(sim.Requisicoes().count("inutNFe") - inutAntes, c.inutilizacoes);
        // Each case uses two numbers, 100 and 101, then 102 and 103, because NFCE_MASTER rows are
        // not deleted between cases.
        numero += 2;
    }
}
