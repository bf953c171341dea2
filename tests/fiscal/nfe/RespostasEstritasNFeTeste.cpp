// What the authority answers to a voiding, a cancellation, a correction
// letter and a recovery query is taken for what it really says: a voiding
// answered for another request voids nothing; a cancellation registered out
// of time is a cancellation; a registered letter is kept and printed; a
// denial that only the query finds marks the note denied. A note whose CFOP
// has no row never leaves without its nature of operation.
#include "LojaEmissoraNFe.h"

#include "fiscal/nfe/AcoesConsoleNFe.h"
#include "fiscal/nfe/CancelamentoNFe.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <QFile>

namespace {
class RespostasEstritas : public LojaEmissora {
protected:
    void SetUp() override {
        LojaEmissora::SetUp();
        Sql(QStringLiteral("update VENDAS_PARAMETROS set PATHINUTI_NFE = '%1', PATHCCE_NFE = '%2' where EMPRESA = 1")
                .arg(pasta.filePath("inutilizadas"), pasta.filePath("cce")));
        dm = std::make_unique<TdmNFe>(*dados);
        dm->DefinirPastaCertificados(pasta.path());
        dm->DefinirArquivoCAs(sim->ArquivoCA());
        dm->DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
    }
    void TearDown() override {
        dm.reset();
        LojaEmissora::TearDown();
    }
    // The document's errors against the official schema file, and whether its signatures hold.
    static QStringList ErrosDoEsquema(const QByteArray& xml, const char* xsd) {
        TDocXml doc = LerXmlSeguro(xml);
        QStringList erros = EsquemaFiscal::Validar(
            doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(), EsquemaFiscal::PacoteReforma, xsd));
        QString erro;
        if (!AssinaturaXml::Verificar(doc.get(), &erro)) erros << QStringLiteral("assinatura: ") + erro;
        return erros;
    }
    static QStringList Arquivos(const QString& pasta, const QString& filtro) {
        return QDir(pasta).entryList({filtro}, QDir::Files);
    }
    std::unique_ptr<TdmNFe> dm;
};
}  // namespace

TEST_F(RespostasEstritas, InutilizacaoSoComARespostaDestePedido) {
    const struct {
        const char* campo;
        const char* valor;
    } alheias[] = {{"CNPJ", "11444777000161"}, {"serie", "2"}, {"nNFFin", "102"}, {"nNFIni", "90"}};
    for (const auto& a : alheias) {
        SCOPED_TRACE(a.campo);
        TSefazSimulada::TPasso p = Passo(102);
        p.camposTrocados.insert(a.campo, a.valor);
        sim->Roteirizar(p);
        dialogos.clear();
        EXPECT_FALSE(AcoesConsoleNFe::Inutilizar(*dados, *dm, 2026, "55", "1", 101, 103, "NUMEROS PULADOS NA SERIE"));
        ASSERT_FALSE(dialogos.isEmpty());
        EXPECT_TRUE(dialogos.last().startsWith("Resposta de outra inutilização | A Sefaz respondeu sobre outra inutilização ("))
            << dialogos.join('\n').toStdString();
        EXPECT_TRUE(dialogos.last().contains(QString::fromLatin1(a.campo))) << dialogos.last().toStdString();
    }
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where SITUACAO = '5'"), "0");
    EXPECT_TRUE(Arquivos(pasta.filePath("inutilizadas"), "*.xml").isEmpty());

    // The answer to this request: voided, and the request kept with its answer.
    EXPECT_TRUE(AcoesConsoleNFe::Inutilizar(*dados, *dm, 2026, "55", "1", 101, 103, "NUMEROS PULADOS NA SERIE"));
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where SITUACAO = '5' and NUMERO between 101 and 103"), "3");
    const QStringList guardados = Arquivos(pasta.filePath("inutilizadas"), "*-procInutNFe.xml");
    ASSERT_EQ(guardados.size(), 1);
    EXPECT_EQ(guardados.first(), "35261122233300018155001000000101000000103-procInutNFe.xml");
    QFile f(QDir(pasta.filePath("inutilizadas")).filePath(guardados.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray proc = f.readAll();
    EXPECT_EQ(ErrosDoEsquema(proc, "procInutNFe_v4.00.xsd"), QStringList());
    TDocXml doc = LerXmlSeguro(proc);
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(doc.get()), "retInutNFe"), "cStat"), "102");
}

// Event 155 (cancellation registered out of time) and the key query 151:
// the authority holds the note cancelled, and so does the shop.
TEST_F(RespostasEstritas, CancelamentoForaDoPrazoCancelaANota) {
    ASSERT_EQ(Transmitir(), "2");
    Sql("insert into CRECEBER (CODIGO, FK_NFE, DOC, SITUACAO, VALOR) values (1, 900, '7-1', 'A', 50)");
    const QString estoqueAntes = Texto("select QTD_ATUAL from PRODUTO where CODIGO = 1");
    sim->Roteirizar(Passo(155));
    sim->Roteirizar(Passo(151));
    TCancelamentoNFe c(*dados, 900);
    c.DefinirLocais(pasta.path(), sim->ArquivoCA(), NotasDeTeste::PastaEsquemas());
    dialogos.clear();
    EXPECT_TRUE(c.Executar()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 900"), "3");
    EXPECT_EQ(Texto("select count(*) from CRECEBER where FK_NFE = 900"), "0");
    // The two units the note took out are back.
    EXPECT_DOUBLE_EQ(Texto("select QTD_ATUAL from PRODUTO where CODIGO = 1").toDouble() - estoqueAntes.toDouble(), 2.0);
    EXPECT_TRUE(dialogos.join('\n').contains("Pronto | Cancelamento realizado com sucesso!\r\nATENÇÃO: cancelamento homologado fora do "
                                             "prazo (cStat 155)"))
        << dialogos.join('\n').toStdString();
    EXPECT_FALSE(dialogos.join('\n').contains("recusou")) << dialogos.join('\n').toStdString();
}

TEST_F(RespostasEstritas, CartaDeCorrecaoRegistradaGuardadaEImpressa) {
    ASSERT_EQ(Transmitir(), "2");
    // The printer: a stand-in lp that records each document it is sent.
    QDir().mkpath(pasta.filePath("bin"));
    QFile lp(pasta.filePath("bin/lp"));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\necho \"$@\" >> '" + pasta.filePath("lp.log").toUtf8() + "'\n");
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", pasta.filePath("bin").toUtf8() + ':' + caminho);
    dialogos.clear();
    ASSERT_TRUE(AcoesConsoleNFe::CartaCorrecao(*dados, *dm, 900, "Endereco de entrega: Rua das Flores, 10, fundos"))
        << dialogos.join('\n').toStdString();
    const QByteArray proc = Texto("select XML from NFE_CARTA where FK_NFE = 900").toUtf8();
    EXPECT_EQ(ErrosDoEsquema(proc, "procCCeNFe_v1.00.xsd"), QStringList());
    TDocXml doc = LerXmlSeguro(proc);
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(doc.get()), "retEvento"), "cStat"), "135");
    // Kept in the letters' folder and printed.
    EXPECT_EQ(Arquivos(pasta.filePath("cce"), "*-procEventoNFe.xml").size(), 1);
    const QStringList pdfs = Arquivos(pasta.filePath("pdf"), "*-CCe.pdf");
    ASSERT_EQ(pdfs.size(), 1);
    QFile pdf(QDir(pasta.filePath("pdf")).filePath(pdfs.first()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    qputenv("PATH", caminho);
    QFile impressos(pasta.filePath("lp.log"));
    ASSERT_TRUE(impressos.open(QIODevice::ReadOnly));
    EXPECT_TRUE(impressos.readAll().contains(pdfs.first().toUtf8()));
    EXPECT_TRUE(dialogos.last().startsWith("Pronto | Carta de correção 1 registrada na Sefaz.")) << dialogos.join('\n').toStdString();
}

// The send goes without answer and the key query finds the note denied: the
// note is denied with the denial's protocol, as a direct denial is.
TEST_F(RespostasEstritas, DenegacaoQueSoAConsultaAchaMarcaADenegada) {
    sim->Roteirizar(Passo(302, 1));
    sim->Roteirizar(Passo(302));
    EXPECT_EQ(Transmitir(), "6") << dialogos.join('\n').toStdString();
    const QString protocolo = Texto("select coalesce(PROTOCOLO, '') from NFE_MASTER where CODIGO = 900");
    EXPECT_EQ(protocolo.size(), 15) << protocolo.toStdString();
    EXPECT_TRUE(fechou);
    EXPECT_FALSE(dialogos.join('\n').contains("não chegou à Sefaz")) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos.join('\n').contains("302")) << dialogos.join('\n').toStdString();
}

// Neither the send nor its query answered; the next F3's query finds the
// note denied: it is marked so, and nothing is signed or sent again.
TEST_F(RespostasEstritas, DenegacaoAchadaNoProximoTransmitirNaoReenvia) {
    sim->Roteirizar(Passo(302, 1));
    sim->Roteirizar(Passo(302, 1));
    EXPECT_EQ(Transmitir(), "1") << dialogos.join('\n').toStdString();
    const int antes = sim->Requisicoes().size();
    EXPECT_EQ(Transmitir(), "6") << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->Requisicoes().mid(antes), QStringList({"consSitNFe"}));
    EXPECT_EQ(Texto("select char_length(coalesce(PROTOCOLO, '')) from NFE_MASTER where CODIGO = 900"), "15");
}

TEST_F(RespostasEstritas, CfopSemCadastroNaoSaiSemNaturezaDaOperacao) {
    Sql("delete from CFOP where CODIGO = 5949");
    Sql("update NFE_MASTER set CFOP = 5949 where CODIGO = 900");
    EXPECT_EQ(Transmitir(), "1");
    EXPECT_TRUE(dialogos.join('\n').contains("erro | A CFOP 5949 da nota não está cadastrada")) << dialogos.join('\n').toStdString();
    EXPECT_FALSE(sim->Requisicoes().contains("enviNFe"));
}
