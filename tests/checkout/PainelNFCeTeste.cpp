// The NFC-e panel's F5 against the simulated tax authority: a note the till
// left off-line or recorded goes out once, its answer becomes the note's new
// state, a lost answer is looked up by the key, a duplicate's key is taken
// from the authority, and a rebuilt note keeps its emission, contingency and
// key.
#include "LojaNFCeDeTeste.h"
#include "checkout/MontagemNFCePainel.h"
#include "core/DadosDeTeste.h"
#include "fiscal/nfce/TransmissaoPainelNFCe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <gtest/gtest.h>

namespace {
class PainelNFCe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        SemearLoja([this](const QString& sql) { Sql(sql); });
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        amb = AmbienteDeTeste(sim->ArquivoCA());
        montador = std::make_shared<TMontagemNFCePainel>([this](TDados&) { return amb; });
    }
    void TearDown() override {
        EnderecosSefaz::DefinirBaseDeTeste({});
        sim.reset();
        TesteComDados::TearDown();
    }
    void Passo(int cStat, int silencio = 0, const QString& divergente = {}) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = silencio;
        p.chaveDivergente = divergente;
        sim->Roteirizar(p);
    }
    // Sale `venda` closed by the till while the authority was away: its note
    // signed off-line ('O'), printed with its key.
    int NotaOffline(int venda) {
        VendaDeTeste([this](const QString& sql) { Sql(sql); }, venda);
        Passo(108);
        const TResultadoNFCeVenda r = TEmissaoNFCeVenda(*dados, amb).Emitir(venda);
        EXPECT_EQ(r.desfecho, TDesfechoNFCeVenda::Contingencia) << r.mensagem.toStdString();
        return r.nota;
    }
    // The sale's fiscal record written but never signed ('G').
    int NotaGravada(int venda) {
        VendaDeTeste([this](const QString& sql) { Sql(sql); }, venda);
        const int nota = TEmissaoNFCeVenda(*dados, amb).GerarNFCeDaVenda(venda);
        Sql(QStringLiteral("update NFCE_MASTER set SITUACAO = 'G', XML = null, FLAG_CONTINGENCIA = 'N' where CODIGO = %1").arg(nota));
        return nota;
    }
    TEnvioPainelNFCe F5(int nota, const QString& naGrade) {
        return TTransmissaoPainelNFCe(*dados, amb.cliente, montador).Transmitir(nota, naGrade);
    }
    QString Nota(int nota, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFCE_MASTER where CODIGO = %2").arg(expr).arg(nota));
    }

    std::unique_ptr<TSefazSimulada> sim;
    TAmbienteNFCe amb;
    std::shared_ptr<TMontagemNFCePainel> montador;
};
}  // namespace

// The off-line note goes out as it was signed and printed: same key, one
// send, authorised, the attempt counted and both log rows written.
TEST_F(PainelNFCe, NotaOfflineVaiComoFoiAssinadaEFicaAutorizada) {
    const int nota = NotaOffline(10);
    const QString chave = Nota(nota, "CHAVE");
    const QString xml = Nota(nota, "XML");
    Passo(100);
    const TEnvioPainelNFCe r = F5(nota, "O");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Autorizada) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, "NFCe transmitido com sucesso!");
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 1);
    EXPECT_EQ(Nota(nota, "SITUACAO || FLAG || ABERTO"), "TNN");
    EXPECT_EQ(Nota(nota, "CHAVE"), chave);
    EXPECT_FALSE(Nota(nota, "PROTOCOLO").isEmpty());
    EXPECT_TRUE(Nota(nota, "XML").contains("<nfeProc"));
    EXPECT_TRUE(Nota(nota, "XML").contains(TTransmissorNFCe::ChaveDoXml(xml)));
    EXPECT_EQ(Nota(nota, "TENTATIVAS_TRANSMISSAO"), "1");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from LOG_NFCE where FK_NFCE_MASTER = %1 and EVENTO = 'ENVIO' and "
                                   "MENSAGEM = 'Retransmissao manual (F5) pelo Quintavera'").arg(nota)),
              "1");
    EXPECT_EQ(Texto(QStringLiteral("select first 1 EVENTO || ' ' || CSTAT from LOG_NFCE where FK_NFCE_MASTER = %1 order by CODIGO "
                                   "desc").arg(nota)),
              "RETORNO 100");
    // Only an online authorisation at the till moves fiscal stock; the panel's does not.
    EXPECT_EQ(Texto("select cast(QTD_FISCAL as integer) from PRODUTO where CODIGO = 1"), "10");
    EXPECT_EQ(Nota(nota, "coalesce(ESTOQUE_FISCAL_SAIU, 'N')"), "N");
}

// The send times out; the key query finds the note authorised: it is
// recorded as such and the operator is told nothing needs sending again.
TEST_F(PainelNFCe, EnvioSemRespostaConfirmadoPelaConsulta) {
    const int nota = NotaOffline(11);
    Passo(100, 4);   // the authority takes it but the answer never arrives
    Passo(100);      // the key query
    const TEnvioPainelNFCe r = F5(nota, "O");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Autorizada) << r.mensagem.toStdString();
    EXPECT_TRUE(r.pelaConsulta);
    EXPECT_EQ(r.titulo, "Nota transmitida");
    EXPECT_EQ(r.observacao, "Protocolo gravado -- nada precisa ser reenviado.");
    EXPECT_EQ(Nota(nota, "SITUACAO"), "T");
    EXPECT_FALSE(Nota(nota, "PROTOCOLO").isEmpty());
}

// 539: the authority has this number under another key (between brackets in
// its reason). The note turns 'D' and its key, in the row and in the stored
// XML, becomes the authority's.
TEST_F(PainelNFCe, DuplicidadeComChaveDiferenteTomaAChaveDaSefaz) {
    const int nota = NotaOffline(12);
    const QString antiga = Nota(nota, "CHAVE");
    // The authority's key: another numeric code, and its own check digit.
    QString dela = antiga.left(43);
    dela.replace(35, 8, QStringLiteral("87654321"));
    dela += QString::number(ChaveAcesso::Digito(dela));
    Passo(539, 0, dela);
    Passo(217);   // the key query: this key is not authorised
    const TEnvioPainelNFCe r = F5(nota, "O");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Duplicidade);
    EXPECT_TRUE(r.aviso);
    EXPECT_EQ(Nota(nota, "SITUACAO"), "D");
    EXPECT_EQ(Nota(nota, "CHAVE"), dela);
    EXPECT_TRUE(Nota(nota, "XML").contains(dela));
    EXPECT_FALSE(Nota(nota, "XML").contains(antiga));
}

// Someone else holds the note: another terminal changed it since the list was
// read, or the queue (or another panel) reserved it within the minute.
// Nothing is sent either way.
TEST_F(PainelNFCe, NotaDeOutroNaoVai) {
    const int nota = NotaOffline(13);
    TEnvioPainelNFCe r = F5(nota, "G");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Conflito);
    EXPECT_TRUE(r.mensagem.contains("SITUACAO atual no banco: O, no grid: G")) << r.mensagem.toStdString();
    Sql(QStringLiteral("update NFCE_MASTER set ULTIMA_TENTATIVA = CURRENT_TIMESTAMP where CODIGO = %1").arg(nota));
    r = F5(nota, "O");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Conflito);
    EXPECT_TRUE(r.mensagem.contains("outro terminal ou pela fila")) << r.mensagem.toStdString();
    EXPECT_EQ(sim->Requisicoes().count("enviNFe"), 0);
    EXPECT_EQ(Nota(nota, "SITUACAO"), "O");
}

// A recorded note is rebuilt: its first emission time is kept for every later
// build, so its key never changes; sent, it is authorised.
TEST_F(PainelNFCe, NotaGravadaReconstruidaGuardaAEmissao) {
    Sql("insert into IBPT (CODIGO, NACIONALFEDERAL, IMPORTADOSFEDERAL, ESTADUAL, MUNICIPAL) values ('22030000', '13,45', "
        "'15,2', '18', '0')");
    const int nota = NotaGravada(14);
    EXPECT_TRUE(Nota(nota, "DH_EMISSAO_ORIGINAL").isEmpty());
    const QString primeira = montador->MontarNFCe(*dados, nota, true);
    const QString guardada = Nota(nota, "DH_EMISSAO_ORIGINAL");
    ASSERT_FALSE(guardada.isEmpty());
    const QString segunda = montador->MontarNFCe(*dados, nota, true);
    EXPECT_EQ(Nota(nota, "DH_EMISSAO_ORIGINAL"), guardada);
    EXPECT_EQ(TTransmissorNFCe::ChaveDoXml(segunda), TTransmissorNFCe::ChaveDoXml(primeira));
    EXPECT_EQ(LerXmlNFe(segunda.toUtf8()).infNFe.ide.dhEmi, LerXmlNFe(primeira.toUtf8()).infNFe.ide.dhEmi);
    Passo(107);   // the service status
    Passo(100);
    const TEnvioPainelNFCe r = F5(nota, "G");
    EXPECT_EQ(r.desfecho, TEnvioPainelNFCe::Autorizada) << r.mensagem.toStdString();
    EXPECT_EQ(Nota(nota, "SITUACAO"), "T");
    EXPECT_EQ(Nota(nota, "CHAVE"), TTransmissorNFCe::ChaveDoXml(primeira));
    // Before its first authorisation the items took the register's taxes: 13,45% of 8,50.
    EXPECT_EQ(Nota(nota, "TRIB_FED"), "1.14");
}

// A note once signed off-line is rebuilt off-line even when the authority
// answers: with its contingency time and reason (a short one completed).
TEST_F(PainelNFCe, NotaDeContingenciaReconstruidaContinuaOffline) {
    const int nota = NotaGravada(15);
    Sql(QStringLiteral("update NFCE_MASTER set FLAG_CONTINGENCIA = 'S', DH_EMISSAO_ORIGINAL = '2026-03-10 09:15:30', "
                       "DH_CONTINGENCIA = '2026-03-10 09:15:30', X_JUST = 'SEM REDE' where CODIGO = %1").arg(nota));
    const TNFe nfe = montador->Preencher(*dados, nota, true);
    const TIde& ide = nfe.infNFe.ide;
    EXPECT_EQ(ide.tpEmis, "9");
    EXPECT_EQ(FormatarDataHoraUTC(ide.dhEmi), "2026-03-10T09:15:30-03:00");
    EXPECT_EQ(FormatarDataHoraUTC(ide.dhCont), "2026-03-10T09:15:30-03:00");
    EXPECT_EQ(ide.xJust, "SEM REDE (CONTINGENCIA OFFLINE)");
    Sql(QStringLiteral("update NFCE_MASTER set X_JUST = null where CODIGO = %1").arg(nota));
    EXPECT_EQ(montador->Preencher(*dados, nota, true).infNFe.ide.xJust,
              "EMISSAO EM CONTINGENCIA OFFLINE POR INDISPONIBILIDADE DOS SERVICOS DA SEFAZ");
}

// A note the till signed off-line and the queue then saw rejected is rebuilt
// with the emission it was printed with, days later, into another month.
TEST_F(PainelNFCe, NotaOfflineDoCaixaRemontadaGuardaAEmissaoImpressa) {
    Relogio::Congelar(QDateTime::currentDateTime());
    const int nota = NotaOffline(17);
    const TNFe impressa = LerXmlNFe(ProcNFe::Nota(Nota(nota, "XML").toUtf8()));
    Sql(QStringLiteral("update NFCE_MASTER set SITUACAO = 'R' where CODIGO = %1").arg(nota));
    Relogio::Congelar(QDateTime::currentDateTime().addDays(40));
    const TNFe nfe = montador->Preencher(*dados, nota, true);
    Relogio::Soltar();
    EXPECT_EQ(FormatarDataHoraUTC(nfe.infNFe.ide.dhEmi), FormatarDataHoraUTC(impressa.infNFe.ide.dhEmi));
    EXPECT_EQ(FormatarDataHoraUTC(nfe.infNFe.ide.dhCont), FormatarDataHoraUTC(impressa.infNFe.ide.dhCont));
    EXPECT_EQ(nfe.infNFe.ide.tpEmis, "9");
    EXPECT_FALSE(Nota(nota, "DH_EMISSAO_ORIGINAL").isEmpty());
}

// Payments of 30,00 in cash and 50,00 by cheque for a note of 75,00: 5,00 change.
TEST_F(PainelNFCe, TrocoDosPagamentosDaVenda) {
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (2, 'CHEQUE', 'Q') matching (CODIGO)");
    Sql("update PRODUTO set PR_VENDA = 37.50 where CODIGO = 1");
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, DINHEIRO, TROCO, "
        "FK_USUARIO) values (16, 1, 'A', 75, 0, 0, 75, 0, 5, 1)");
    Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, ACRESCIMO, TOTAL, SITUACAO) "
        "values (16, 1, 1, 2, 37.50, 75, 0, 0, 75, 'A')");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (161, 16, 1, 'D', 30)");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (162, 16, 2, 'Q', 50)");
    const int nota = TEmissaoNFCeVenda(*dados, amb).GerarNFCeDaVenda(16);
    const TNFe nfe = montador->Preencher(*dados, nota, true);
    EXPECT_EQ(nfe.infNFe.pag.vTroco.value_or(Decimal()).ParaTexto(), "5.00");
    ASSERT_EQ(nfe.infNFe.pag.detPag.size(), 2u);
}
