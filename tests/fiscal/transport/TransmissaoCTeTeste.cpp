// The road CT-e sent to the simulated authority (HTTPS with mutual TLS on
// loopback): status, authorisation and the answers that classify a send,
// the key query after a lost answer, the contingency authoriser, and the
// pending numbers resolved once the authority is back.
#include "LojaCTe.h"

#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"
#include "platform/fiscal/XmlNFe.h"

#include <QRegularExpression>

namespace {
class TransmissaoCTe : public LojaCTe {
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
        Relogio::Soltar();
        EnderecosCTe::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
    }
    TSefazSimulada::TPasso Passo(int cStat, int semResposta = 0) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        return p;
    }
    // Built, signed and sent; the key sent.
    TResultadoEnvioDFe Enviar(TOpcoesCTe o = {}) {
        const TCTeMontado m = Montar(o);
        chave = m.Chave;
        comp->LimparDocumentos();
        comp->Carregar(m.Xml);
        TContingenciaCTe::AssinarEValidar(*comp, QDateTime::currentDateTime(), "Sefaz sem resposta no envio normal");
        TResultadoEnvioDFe r;
        TContingenciaCTe::Enviar(*comp, cte.Codigo, r);
        return r;
    }
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TComponenteCTe> comp;
    QString chave;
};
}  // namespace

TEST_F(TransmissaoCTe, AutorizadoGuardaOProtocoloNoXml) {
    const TStatusAutorizador s = TContingenciaCTe::ConsultarStatus(*comp, TFormaEmissao::teNormal);
    EXPECT_TRUE(s.Disponivel()) << s.Texto().toStdString();
    const TResultadoEnvioDFe r = Enviar();
    ASSERT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado) << r.Texto().toStdString() << " " << sim->UltimoErro().toStdString();
    EXPECT_EQ(r.CStat, 100);
    EXPECT_EQ(sim->CTeAutorizados().value(chave), r.Protocolo);
    TDocXml proc = LerXmlSeguro(r.Xml.toUtf8());
    EXPECT_EQ(NomeXml(RaizXml(proc.get())), "cteProc");
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(proc.get()), "protCTe"), "nProt"), r.Protocolo);
    CertificadosDeTeste::Gravar(Artefato("cte-rodoviario-autorizado.xml"), r.Xml.toUtf8());
    EXPECT_TRUE(Xmlsec1Confere(Artefato("cte-rodoviario-autorizado.xml"), "infCte"));
    // The same CT-e sent again: duplicity, and the key query recovers the authorisation.
    TResultadoEnvioDFe de_novo;
    comp->Carregar(QByteArray(r.Xml.toUtf8()).mid(r.Xml.indexOf("<CTe"), r.Xml.indexOf("</CTe>") + 6 - r.Xml.indexOf("<CTe")));
    TContingenciaCTe::Enviar(*comp, 1, de_novo);
    EXPECT_EQ(de_novo.Desfecho, TDesfechoEnvioDFe::dvAutorizado);
    EXPECT_EQ(de_novo.CStat, 100);
    EXPECT_EQ(de_novo.ConsultaCStat, 100);
}

TEST_F(TransmissaoCTe, CadaRespostaTemSeuDesfecho) {
    struct Caso { int cStat; TDesfechoEnvioDFe desfecho; } casos[] = {
        {110, TDesfechoEnvioDFe::dvDenegado}, {539, TDesfechoEnvioDFe::dvDuplicidade},
        {215, TDesfechoEnvioDFe::dvRecusado}, {204, TDesfechoEnvioDFe::dvDuplicidade},   // 204 and the key unknown
    };
    for (const Caso& k : casos) {
        sim->Roteirizar(Passo(k.cStat));
        const TResultadoEnvioDFe r = Enviar();
        EXPECT_EQ(r.Desfecho, k.desfecho) << k.cStat;
        EXPECT_EQ(r.CStat, k.cStat);
    }
}

TEST_F(TransmissaoCTe, RespostaPerdidaEAChaveConsultada) {
    // Authorised, but the answer never came: the key query takes it back.
    sim->Roteirizar(Passo(100, 5));
    TResultadoEnvioDFe r = Enviar();
    EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado) << r.Texto().toStdString();
    EXPECT_EQ(r.ConsultaCStat, 100);
    // Never reached the authority and the query does not know it: no answer.
    sim->Roteirizar(Passo(100, 5));
    sim->Roteirizar(Passo(217, 0));
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 2 where CODIGO = %1").arg(cte.Codigo));
    r = Enviar();
    EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvSemResposta) << r.Texto().toStdString();
    EXPECT_EQ(r.ConsultaCStat, 217);
}

TEST_F(TransmissaoCTe, SVCRecebeSoOSeuTipoDeEmissao) {
    TSefazSimulada svc(NotasDeTeste::PastaEsquemas());
    svc.DefinirPapel(TSefazSimulada::TPapel::SVCRS);
    EnderecosCTe::DefinirBaseDeTesteDoAutorizador("SVCRS", svc.Base());
    TContingenciaCTe::AplicarForma(*comp, TFormaEmissao::teSVCRS);
    EXPECT_EQ(comp->FormaEmissao(), TFormaEmissao::teSVCRS);
    EXPECT_TRUE(TContingenciaCTe::ConsultarStatus(*comp, TFormaEmissao::teSVCRS).Disponivel());
    TOpcoesCTe o;
    o.Forma = TFormaEmissao::teSVCRS;
    const TResultadoEnvioDFe r = Enviar(o);
    EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado) << r.Texto().toStdString() << svc.UltimoErro().toStdString();
    EXPECT_TRUE(svc.CTeAutorizados().contains(chave));
    EXPECT_TRUE(sim->CTeAutorizados().isEmpty());
    // The state's authoriser refuses an SVC type; an off-line type is not an SVC and goes normal.
    comp->DefinirFormaEmissao(TFormaEmissao::teNormal);
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 2 where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(Enviar(o).CStat, 570);
    TContingenciaCTe::AplicarForma(*comp, TFormaEmissao::teContingencia);
    EXPECT_EQ(comp->FormaEmissao(), TFormaEmissao::teNormal);
    svc.DefinirPapel(TSefazSimulada::TPapel::SVCRS, false);
    EXPECT_EQ(TContingenciaCTe::ConsultarStatus(*comp, TFormaEmissao::teSVCRS).CStat, 114);
    EnderecosCTe::DefinirBaseDeTesteDoAutorizador("SVCRS", {});
}

// An SVC authorises a contingency CT-e only with the time and reason of the
// contingency in ide; the same document without them is refused.
TEST_F(TransmissaoCTe, CTeNaSVCLevaHoraEMotivoDaContingencia) {
    TSefazSimulada svc(NotasDeTeste::PastaEsquemas());
    svc.DefinirPapel(TSefazSimulada::TPapel::SVCRS);
    EnderecosCTe::DefinirBaseDeTesteDoAutorizador("SVCRS", svc.Base());
    TContingenciaCTe::AplicarForma(*comp, TFormaEmissao::teSVCRS);
    TOpcoesCTe o;
    o.Forma = TFormaEmissao::teSVCRS;
    o.DhContingencia = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
    o.MotivoContingencia = QStringLiteral("Autorizador do CT-e fora do ar: 108");
    const TCTeMontado m = Montar(o);
    const QString xml = QString::fromUtf8(m.Xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("</toma3><dhCont>") + FormatarDataHoraUTC(o.DhContingencia) +
                             QStringLiteral("</dhCont><xJust>Autorizador do CT-e fora do ar: 108</xJust></ide>")))
        << xml.toStdString();
    // Without a reason of its own the state's unavailability text goes, never less than the 15 characters.
    TOpcoesCTe semMotivo = o;
    semMotivo.MotivoContingencia.clear();
    const QString padrao = QString::fromUtf8(Montar(semMotivo).Xml);
    const qsizetype i = padrao.indexOf(QStringLiteral("<xJust>")), f = padrao.indexOf(QStringLiteral("</xJust>"));
    ASSERT_GT(i, 0);
    EXPECT_GE(f - i - 7, 15);
    EXPECT_FALSE(QString::fromUtf8(Montar(TOpcoesCTe{}).Xml).contains(QStringLiteral("<dhCont>")));

    const TResultadoEnvioDFe r = Enviar(o);
    EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado) << r.Texto().toStdString() << svc.UltimoErro().toStdString();
    // The same SVC CT-e stripped of the pair, signed again: refused.
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 2 where CODIGO = %1").arg(cte.Codigo));
    QString sem = QString::fromUtf8(Montar(o).Xml);
    sem.remove(QRegularExpression(QStringLiteral("<dhCont>.*</xJust>")));
    comp->LimparDocumentos();
    comp->Carregar(sem.toUtf8());
    TContingenciaCTe::AssinarEValidar(*comp);
    TResultadoEnvioDFe recusa;
    TContingenciaCTe::Enviar(*comp, cte.Codigo, recusa);
    EXPECT_EQ(recusa.CStat, 557) << recusa.Texto().toStdString();
    EnderecosCTe::DefinirBaseDeTesteDoAutorizador("SVCRS", {});
}

TEST_F(TransmissaoCTe, CadaSVCAutorizaSoOSeuTipoDeEmissaoEnquantoAtivada) {
    using P = TSefazSimulada::TPapel;
    struct TCaso {
        P papel;
        bool ativada;
        QStringList ufs;
        TFormaEmissao forma;
        int cStat;
    };
    // The shop is in RS, whose CT-e contingency authoriser is SVC-SP (type 8).
    const TCaso casos[] = {
        {P::SVCSP, true, {}, TFormaEmissao::teSVCSP, 100},
        {P::SVCSP, true, {}, TFormaEmissao::teNormal, 571},
        {P::SVCSP, true, {}, TFormaEmissao::teSVCRS, 571},
        {P::SVCRS, true, {}, TFormaEmissao::teSVCSP, 571},
        {P::SVCAN, true, {}, TFormaEmissao::teSVCSP, 571},
        {P::SVCSP, false, {}, TFormaEmissao::teSVCSP, 114},
        {P::SVCSP, true, {"SP", "MT"}, TFormaEmissao::teSVCSP, 226},
    };
    int numero = 1;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(QStringLiteral("papel %1, forma %2").arg(int(c.papel)).arg(int(c.forma)).toStdString());
        TSefazSimulada svc(NotasDeTeste::PastaEsquemas());
        svc.DefinirPapel(c.papel, c.ativada);
        svc.DefinirUFs(c.ufs);
        // Whatever the type, the CT-e goes to this one server.
        for (const char* a : {"SVRS", "SVCRS", "SVCSP"}) EnderecosCTe::DefinirBaseDeTesteDoAutorizador(a, svc.Base());
        Sql(QStringLiteral("update CTE_MASTER set NUMERO = %1 where CODIGO = %2").arg(numero++).arg(cte.Codigo));
        comp->DefinirFormaEmissao(c.forma);
        TOpcoesCTe o;
        o.Forma = c.forma;
        const TResultadoEnvioDFe r = Enviar(o);
        EXPECT_EQ(r.CStat, c.cStat) << r.Texto().toStdString() << " " << svc.UltimoErro().toStdString();
        EXPECT_EQ(svc.CTeAutorizados().contains(chave), c.cStat == 100);
    }
    for (const char* a : {"SVRS", "SVCRS", "SVCSP"}) EnderecosCTe::DefinirBaseDeTesteDoAutorizador(a, {});
    EXPECT_TRUE(sim->CTeAutorizados().isEmpty());
}

TEST_F(TransmissaoCTe, AutoridadeForaDoArNaoResponde) {
    sim->Roteirizar(Passo(107, 5));
    const TStatusAutorizador s = TContingenciaCTe::ConsultarStatus(*comp, TFormaEmissao::teNormal);
    EXPECT_FALSE(s.Respondeu);
    EXPECT_TRUE(s.Indisponivel()) << s.Texto().toStdString();
}

// ------------------------------------------------------------ pending numbers

namespace {
class PendentesCTe : public TransmissaoCTe {
protected:
    // A pending row for `numero` whose XML is a signed CT-e, registered `minutos` ago.
    int Pendente(int numero, int minutos, int tentativas = 0, bool autorizar = false) {
        Sql(QStringLiteral("update CTE_MASTER set NUMERO = %1 where CODIGO = %2").arg(numero).arg(cte.Codigo));
        const TCTeMontado m = Montar();
        const QByteArray assinado = AssinarCTe(m.Xml, *certificado, config.PathSchemas);
        if (autorizar) {
            comp->Carregar(assinado);
            TResultadoEnvioDFe r;
            TContingenciaCTe::Enviar(*comp, 1, r);
            EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado);
        }
        TConsulta q(*con, "insert into DFE_NUMERO_PENDENTE (CODIGO, MODELO, FKEMPRESA, SERIE, NUMERO, CHAVE, XML, FK_DOCUMENTO, "
                          "DATAHORA, SITUACAO, TENTATIVAS) values (GEN_ID(GEN_DFE_NUMERO_PENDENTE, 1), '57', 1, '1', :N, :K, :X, :D, "
                          ":DH, 'P', :T) returning CODIGO");
        q.Param("N").ComoInteiro(numero);
        q.Param("K").ComoTexto(m.Chave);
        q.Param("X").ComoTexto(QString::fromUtf8(assinado));
        q.Param("D").ComoInteiro(cte.Codigo);
        q.Param("DH").ComoDataHora(Relogio::Agora().addSecs(-60 * minutos));
        q.Param("T").ComoInteiro(tentativas);
        q.Executar();
        return q.Campo(0).ComoInteiro();
    }
    QString Situacao(int codigo) {
        return Valor(QStringLiteral("select SITUACAO || '|' || TENTATIVAS || '|' || iif(XML_EVENTO is null, '-', 'E') from "
                                    "DFE_NUMERO_PENDENTE where CODIGO = %1").arg(codigo));
    }
};
}  // namespace

TEST_F(PendentesCTe, NoveMinutosEsperaDezEConsultado) {
    const int nove = Pendente(10, 9);
    const int dez = Pendente(11, 10);
    QString msg;
    EXPECT_EQ(TContingenciaCTe::ResolverNumeroPendente(*con, *comp, "11.222.333/0001-81", msg), 1);
    EXPECT_EQ(Situacao(nove), "P|0|-");
    EXPECT_EQ(Situacao(dez), "N|1|-");   // 217: unknown, the number stays unused
    EXPECT_EQ(msg, "CT-e 11 (série 1): não constava na Sefaz; o número fica sem uso.");
    EXPECT_EQ(comp->FormaEmissao(), TFormaEmissao::teNormal);
    EXPECT_FALSE(comp->TemDocumento());
}

TEST_F(PendentesCTe, AutorizadoSemRespostaECanceladoJaCanceladoSoRegistra) {
    const int autorizado = Pendente(20, 15, 0, true);
    QString msg;
    EXPECT_EQ(TContingenciaCTe::ResolverNumeroPendente(*con, *comp, "11222333000181", msg), 1);
    EXPECT_EQ(Situacao(autorizado), "C|1|E");
    EXPECT_EQ(sim->CTeCancelados().size(), 1);
    EXPECT_EQ(msg, "CT-e 20 (série 1): tinha sido autorizado sem a resposta chegar e foi CANCELADO.");
    const QString proc = Valor(QStringLiteral("select XML_EVENTO from DFE_NUMERO_PENDENTE where CODIGO = %1").arg(autorizado));
    CertificadosDeTeste::Gravar(Artefato("cte-evento-cancelamento.xml"), proc.toUtf8());
    EXPECT_TRUE(Xmlsec1Confere(Artefato("cte-evento-cancelamento.xml"), "infEvento"));
    // Already cancelled: C, and no event is sent.
    const int cancelado = Pendente(21, 15);
    sim->Roteirizar(Passo(101));
    const int antes = sim->Requisicoes().count("eventoCTe");
    EXPECT_EQ(TContingenciaCTe::ResolverNumeroPendente(*con, *comp, "11222333000181", msg), 1);
    EXPECT_EQ(Situacao(cancelado), "C|1|-");
    EXPECT_EQ(sim->Requisicoes().count("eventoCTe"), antes);
}

TEST_F(PendentesCTe, CancelamentoQueFalhaDesisteNaQuintaTentativa) {
    struct Caso { int tentativas, evento; const char* situacao; } casos[] = {
        {3, 999, "P|4|-"}, {4, 999, "X|5|-"}, {0, 220, "X|1|-"},
    };
    int numero = 30;
    for (const Caso& k : casos) {
        const int codigo = Pendente(numero++, 20, k.tentativas, true);
        sim->Roteirizar(Passo(100));        // the key query
        sim->Roteirizar(Passo(k.evento));   // the cancellation
        QString msg;
        TContingenciaCTe::ResolverNumeroPendente(*con, *comp, "11222333000181", msg);
        EXPECT_EQ(Situacao(codigo), k.situacao) << k.tentativas << " " << k.evento;
        if (QString(k.situacao).startsWith('X')) EXPECT_TRUE(msg.contains("precisa de atenção -- o motivo está no CTe.log de hoje."));
        Sql(QStringLiteral("update DFE_NUMERO_PENDENTE set SITUACAO = 'X' where CODIGO = %1").arg(codigo));
    }
}
