// NF-e numbers left without answer, settled against the simulated authority:
// cancelled when they had been authorised, voided when unknown, left for a
// person after five failures, only the logged company's, and never twice when
// two computers settle at once.
#include "core/DadosDeTeste.h"
#include "core/data/Dados.h"
#include "fiscal/rules/ComponenteNFe.h"
#include "fiscal/rules/ContingenciaNFe.h"
#include "fiscal/rules/NumeroPendenteNFe.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<TComponenteNFe> Componente(const QByteArray& pfx, const QString& arquivoCA) {
    TConfigClienteSefaz cc;
    cc.uf = QStringLiteral("SP");
    cc.tpAmb = 2;
    cc.arquivoCAs = arquivoCA;
    return std::make_unique<TComponenteNFe>(cc, TCertificadoA1::DeBytes(pfx, "pfx"), NotasDeTeste::PastaEsquemas());
}

// A note of that number signed (and, when asked, authorised): key and XML.
std::pair<QString, QByteArray> Nota(TSefazSimulada& sim, const TCertificadoA1& cert, int numero, bool autorizar) {
    TNFe n = NotasDeTeste::NFeCompleta(numero);
    n.infNFe.Id.clear();
    const QString chave = ChaveAcesso::Preencher(n);
    const QByteArray xml = NotasDeTeste::Assinada(n, cert);
    if (autorizar) {
        TConfigClienteSefaz cc;
        cc.uf = QStringLiteral("SP");
        cc.arquivoCAs = sim.ArquivoCA();
        TClienteSefaz(cc, TCertificadoA1::DeBytes(cert.Pkcs12(), "pfx")).Autorizar(xml, 1);
    }
    return {chave, xml};
}

void Pendente(TConexao& c, int codigo, int empresa, int numero, const QString& chave, const QByteArray& xml, int minutos) {
    TConsulta q(c, QStringLiteral("INSERT INTO NFE_NUMERO_PENDENTE (CODIGO, FKEMPRESA, SERIE, NUMERO, CHAVE, XML, FK_NFE_MASTER, "
                                  "DATAHORA, SITUACAO, TENTATIVAS) VALUES (:C, :E, '1', :N, :K, :X, 0, "
                                  "DATEADD(:M MINUTE TO CURRENT_TIMESTAMP), 'P', 0)"));
    q.Param("C").ComoInteiro(codigo);
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Param("K").ComoTexto(chave);
    q.Param("X").ComoTexto(QString::fromUtf8(xml));
    q.Param("M").ComoInteiro(-minutos);
    q.Executar();
}

class PendentesNFe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx");
        cert = TCertificadoA1::DeBytes(pfx, "pfx");
        comp = Componente(pfx, sim->ArquivoCA());
    }
    void TearDown() override {
        EnderecosSefaz::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
        TesteComDados::TearDown();
    }
    int Resolver() {
        return TNumeroPendenteNFe::Resolver(*dados, comp.get(), NotasDeTeste::CnpjEmitente, resumo);
    }
    QString Linha(int codigo) {
        return Texto(QStringLiteral("select SITUACAO || '|' || TENTATIVAS from NFE_NUMERO_PENDENTE where CODIGO = %1").arg(codigo));
    }
    std::unique_ptr<TSefazSimulada> sim;
    QByteArray pfx;
    std::shared_ptr<TCertificadoA1> cert;
    std::unique_ptr<TComponenteNFe> comp;
    QString resumo;
};
}  // namespace

TEST_F(PendentesNFe, RegistrarERenumerarExigeDadosCompletos) {
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, CHAVE, XML) values (30, 7, '1', '55', 1, '1', "
        "'x', 'y')");
    const QString chave = QStringLiteral("35261211222333000181550010000000071123456780");
    EXPECT_FALSE(TNumeroPendenteNFe::RegistrarERenumerar(dados->Conexao, 30, 1, "1", 7, chave, "<x/>", 7, "1"));
    EXPECT_FALSE(TNumeroPendenteNFe::RegistrarERenumerar(dados->Conexao, 30, 1, "1", 7, chave.left(43), "<x/>", 8, "1"));
    EXPECT_FALSE(TNumeroPendenteNFe::RegistrarERenumerar(dados->Conexao, 31, 1, "1", 7, chave, "<x/>", 8, "1"))
        << "nota inexistente";
    EXPECT_EQ(Texto("select count(*) from NFE_NUMERO_PENDENTE"), "0");
    EXPECT_TRUE(TNumeroPendenteNFe::RegistrarERenumerar(dados->Conexao, 30, 1, "1", 7, chave, "<x/>", 8, "87654321"));
    EXPECT_EQ(Texto("select NUMERO || '|' || CNF || '|' || coalesce(CHAVE, 'null') from NFE_MASTER where CODIGO = 30"),
              "8|87654321|null");
    EXPECT_EQ(TNumeroPendenteNFe::Contar(dados->Conexao, "P", 1), 1);
}

TEST_F(PendentesNFe, AutorizadaECanceladaOuDesconhecidaEInutilizada) {
    const auto [autorizada, xmlA] = Nota(*sim, *cert, 41, true);
    const auto [desconhecida, xmlD] = Nota(*sim, *cert, 42, false);
    const auto [recente, xmlR] = Nota(*sim, *cert, 43, true);
    Pendente(*banco->Conectar(), 1, 1, 41, autorizada, xmlA, 11);
    Pendente(*banco->Conectar(), 2, 1, 42, desconhecida, xmlD, 11);
    Pendente(*banco->Conectar(), 3, 1, 43, recente, xmlR, 5);
    // Another company's number is not this certificate's to settle.
    Pendente(*banco->Conectar(), 4, 2, 44, recente, xmlR, 30);
    const int antes = sim->Requisicoes().size();
    EXPECT_EQ(Resolver(), 2);
    EXPECT_EQ(sim->Requisicoes().mid(antes), QStringList({"consSitNFe", "envEvento", "consSitNFe", "inutNFe"}));
    EXPECT_EQ(Linha(1), "C|1");
    EXPECT_EQ(Linha(2), "I|1");
    EXPECT_EQ(Linha(3), "P|0") << "registrado ha 5 minutos";
    EXPECT_EQ(Linha(4), "P|0") << "de outra empresa";
    EXPECT_EQ(Texto("select SITUACAO || '|' || CHAVE || '|' || iif(XML_CANCELAMENTO is null, 'sem', 'com') from NFE_MASTER "
                    "where NUMERO = 41"),
              "3|" + autorizada + "|com");
    EXPECT_EQ(Texto("select SITUACAO || '|' || CHAVE from NFE_MASTER where NUMERO = 42"), "5|CHAVE NAO GERADA");
    EXPECT_EQ(resumo, "NF-e 41 (serie 1): tinha sido autorizada sem a resposta chegar e foi CANCELADA.\n"
                      "NF-e 42 (serie 1): não constava na Sefaz e foi inutilizada.");
    // Settled numbers are not consulted again, nor their rows inserted twice.
    EXPECT_EQ(Resolver(), 0);
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where NUMERO in (41, 42)"), "2");
}

TEST_F(PendentesNFe, QuintaFalhaVaiParaUmaPessoaE501NaHora) {
    const auto [chave, xml] = Nota(*sim, *cert, 51, false);
    Pendente(*banco->Conectar(), 1, 1, 51, chave, xml, 11);
    for (int i = 1; i <= 5; ++i) {
        TSefazSimulada::TPasso p;
        p.cStat = 999;
        sim->Roteirizar(p);
        Resolver();
        EXPECT_EQ(Linha(1), QStringLiteral("%1|%2").arg(i < 5 ? "P" : "X").arg(i)) << i;
    }
    EXPECT_EQ(resumo, "NF-e 51 (serie 1): precisa de atenção -- o motivo está no NFe.log de hoje.");

    const auto [outra, xmlO] = Nota(*sim, *cert, 52, true);
    Pendente(*banco->Conectar(), 2, 1, 52, outra, xmlO, 11);
    TSefazSimulada::TPasso consulta, cancelamento;
    consulta.cStat = 100;
    cancelamento.cStat = 501;
    sim->Roteirizar(consulta);
    sim->Roteirizar(cancelamento);
    EXPECT_EQ(Resolver(), 0);
    EXPECT_EQ(Linha(2), "X|1");
}

// ---------------------------------------------------------------- two computers

namespace {
const char* kBanco = "ARERAV_PEND_BANCO";
int ResolverNoFilho() {
    TDados d;
    d.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable(kBanco));
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_PEND_SEFAZ"));
    auto comp = Componente(QByteArray::fromBase64(qEnvironmentVariable("ARERAV_PEND_PFX").toLatin1()),
                           qEnvironmentVariable("ARERAV_PEND_CA"));
    std::printf("PRONTO\n");
    std::fflush(stdout);
    QString resumo;
    const int n = TNumeroPendenteNFe::Resolver(d, comp.get(), NotasDeTeste::CnpjEmitente, resumo);
    std::printf("RESOLVIDOS %d\n", n);
    std::fflush(stdout);
    return 0;
}
}  // namespace

FILHO_DE_TESTE(OutroComputadorResolvendo) { return ResolverNoFilho(); }

TEST(PendentesNFeDoisComputadores, UmNumeroSoUmCancelamento) {
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    const QByteArray pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx");
    auto cert = TCertificadoA1::DeBytes(pfx, "pfx");
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    const auto [chave, xml] = Nota(sim, *cert, 61, true);
    Pendente(d.Conexao, 1, 1, 61, chave, xml, 11);
    // The first consult answers slowly: both computers are settling the same
    // number at the same time.
    TSefazSimulada::TPasso lenta;
    lenta.cStat = 100;
    lenta.segundosAntesDaResposta = 3;
    sim.Roteirizar(lenta);

    QProcess outro;
    IniciarFilho(outro, "OutroComputadorResolvendo",
                 {{kBanco, p.ComoTexto()}, {"ARERAV_PEND_SEFAZ", sim.Base()}, {"ARERAV_PEND_CA", sim.ArquivoCA()},
                  {"ARERAV_PEND_PFX", QString::fromLatin1(pfx.toBase64())}});
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    auto comp = Componente(pfx, sim.ArquivoCA());
    QString resumo;
    const int aqui = TNumeroPendenteNFe::Resolver(d, comp.get(), NotasDeTeste::CnpjEmitente, resumo);
    ASSERT_TRUE(outro.waitForFinished(60000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    const int la = saida.section("RESOLVIDOS ", 1, 1).trimmed().toInt();
    EXPECT_EQ(aqui + la, 1) << saida.toStdString();
    EXPECT_EQ(sim.Requisicoes().count("envEvento"), 1);
    EXPECT_EQ(Valor(p, "select SITUACAO || '|' || TENTATIVAS from NFE_NUMERO_PENDENTE where CODIGO = 1"), "C|1");
    d.Conexao.Desconectar();
    EnderecosSefaz::DefinirBaseDeTeste({});
}

// Two numbers, two computers. Whoever takes the first waits on a slow
// consult; the other skips it (held), and settles the second. The first then
// comes to the second with its list read before: the claim finds the row
// settled and leaves it, so each number gets one cancellation.
TEST(PendentesNFeDoisComputadores, NumeroResolvidoPeloOutroDepoisDaListaNaoSaiDeNovo) {
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    const QByteArray pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx");
    auto cert = TCertificadoA1::DeBytes(pfx, "pfx");
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    const auto [chave1, xml1] = Nota(sim, *cert, 71, true);
    const auto [chave2, xml2] = Nota(sim, *cert, 72, true);
    Pendente(d.Conexao, 1, 1, 71, chave1, xml1, 11);
    Pendente(d.Conexao, 2, 1, 72, chave2, xml2, 11);
    TSefazSimulada::TPasso lenta;
    lenta.cStat = 100;
    lenta.segundosAntesDaResposta = 4;
    sim.Roteirizar(lenta);

    QProcess outro;
    IniciarFilho(outro, "OutroComputadorResolvendo",
                 {{kBanco, p.ComoTexto()}, {"ARERAV_PEND_SEFAZ", sim.Base()}, {"ARERAV_PEND_CA", sim.ArquivoCA()},
                  {"ARERAV_PEND_PFX", QString::fromLatin1(pfx.toBase64())}});
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    auto comp = Componente(pfx, sim.ArquivoCA());
    QString resumo;
    const int aqui = TNumeroPendenteNFe::Resolver(d, comp.get(), NotasDeTeste::CnpjEmitente, resumo);
    ASSERT_TRUE(outro.waitForFinished(60000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    const int la = saida.section("RESOLVIDOS ", 1, 1).trimmed().toInt();
    EXPECT_EQ(aqui + la, 2) << saida.toStdString();
    EXPECT_EQ(sim.Requisicoes().count("envEvento"), 2) << sim.Requisicoes().join(", ").toStdString();
    EXPECT_EQ(Valor(p, "select list(SITUACAO || '|' || TENTATIVAS, ' ') from (select SITUACAO, TENTATIVAS from "
                       "NFE_NUMERO_PENDENTE order by CODIGO)"),
              "C|1 C|1");
    d.Conexao.Desconectar();
    EnderecosSefaz::DefinirBaseDeTeste({});
}

// ---------------------------------------------------------------- EPEC

// The EPEC goes to the national environment (cOrgao 91) with the loaded
// note's data; each answer ends in its outcome.
TEST_F(PendentesNFe, EPECRegistradoJaRegistradoOuSemResposta) {
    TNFe n = NotasDeTeste::NFeCompleta(71);
    n.infNFe.ide.tpEmis = QStringLiteral("4");
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    comp->Notas = {n};
    TResultadoEPEC r;
    TContingenciaNFe::TransmitirEPEC(comp.get(), r);
    EXPECT_EQ(r.Desfecho, TDesfechoEPEC::deRegistrado) << r.Erro.toStdString() << r.XMotivo.toStdString();
    EXPECT_FALSE(r.Protocolo.isEmpty());
    ASSERT_FALSE(sim->Chamadas().empty());
    EXPECT_TRUE(sim->Chamadas().back().caminho.contains("RecepcaoEvento4")) << sim->Chamadas().back().caminho.toStdString();

    TSefazSimulada::TPasso semProtocolo;
    semProtocolo.cStat = 136;
    semProtocolo.semNProt = true;
    sim->Roteirizar(semProtocolo);
    TContingenciaNFe::TransmitirEPEC(comp.get(), r);
    EXPECT_EQ(r.Desfecho, TDesfechoEPEC::deJaRegistrado);

    TSefazSimulada::TPasso calada;
    calada.segundosSemResposta = 1;
    sim->Roteirizar(calada);
    TContingenciaNFe::TransmitirEPEC(comp.get(), r);
    EXPECT_EQ(r.Desfecho, TDesfechoEPEC::deSemResposta);

    comp->LimparNotas();
    TContingenciaNFe::TransmitirEPEC(comp.get(), r);
    EXPECT_EQ(r.Desfecho, TDesfechoEPEC::deRecusado);
    EXPECT_EQ(r.Erro, "nenhuma nota carregada para o EPEC");
}
