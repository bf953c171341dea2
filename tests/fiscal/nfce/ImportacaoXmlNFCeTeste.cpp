// The NFC-e XML batch import: only the company's own notes, signed and
// authorised, enter; a note imported twice is one row, a cancelled note stays
// cancelled, customers and products are found or created once.
#include "core/DadosDeTeste.h"
#include "fiscal/nfce/ImportacaoXmlNFCe.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ImportacaoXmlNFCe;

namespace {
// Writes NFC-e and NF-e files into a temporary folder, imports them and checks the rows and
// messages that result. Files come from NotasDeTeste, signed with the shop's test certificate, and
// are then altered to fit each case. Erro imports one file and returns its refusal, while Importar
// runs a list of files and returns a summary that MensagemFinal turns into text. SetUp must have
// registered the company, its default customer and the test authority's root before a note can be
// accepted.
class ImportacaoNFCe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, CNPJ, CFOP, CSOSN) values (1, 'LOJA DE TESTE LTDA', '11.222.333/0001-81', '5102', "
            "'102')");
        // Person 1 becomes the default customer, which is why a note without an identified
        // consumer ends up with ID_CLIENTE 1. The matching clause keeps one row per company.
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)");
        cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"), "pfx");
        // The installation trusts the test authority that issued the shop's certificate.
        QDir().mkpath(ConfiguracaoNFe::PastaDeRaizes());
        // The signature check looks for trusted roots in this folder. The shop's certificate was
        // issued under this CA, so its chain closes here.
        CertificadosDeTeste::Gravar(ConfiguracaoNFe::PastaDeRaizes() + "/ac.pem", CertificadosDeTeste::CaPem());
    }
    // With comProtocolo false the note is signed but carries no authorisation from the authority.
    QByteArray Autorizada(const TNFe& n, const TCertificadoA1& c, bool comProtocolo = true) {
        return NotasDeTeste::Autorizada(n, c, comProtocolo);
    }
    void Arquivo(const QString& nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(nome));
        // In a helper, ASSERT leaves the helper and not the test. The file is closed when f goes
        // out of scope, so its content is complete before an import reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Empty when the import succeeds, otherwise the message that a user would get.
    QString Erro(const QString& nome) {
        try {
            ImportarArquivo(*dados, pasta.filePath(nome));
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    QTemporaryDir pasta;
    std::shared_ptr<TCertificadoA1> cert;
};
}  // namespace

TEST_F(ImportacaoNFCe, MesmoArquivoDuasVezesUmaNotaSo) {
    Arquivo("a.xml", Autorizada(NotasDeTeste::NFCeSimples(7), *cert));
    EXPECT_EQ(Erro("a.xml"), QString());
    // Spoils the stored total so that the second import has something to repair: 14.75 must be
    // back afterwards, while the row count stays at one.
    Sql("update NFCE_MASTER set TOTAL = 1");
    EXPECT_EQ(Erro("a.xml"), QString());
    EXPECT_EQ(Texto("select count(*) from NFCE_MASTER"), "1");
    // The issue time is dhEmi's (10:30 at the issuer's).
    EXPECT_EQ(Texto("select SITUACAO || '|' || NUMERO || '|' || TOTAL || '|' || PROTOCOLO || '|' || ID_CLIENTE || '|' || "
                    "DATA_EMISSAO || '|' || substring(cast(HORA_EMISSAO as varchar(20)) from 1 for 8) from NFCE_MASTER"),
              "T|7|14.75|135260000000123|1|2026-12-17|10:30:00");
    // The note has two items. A repeated import that added instead of replacing would give 4.
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE"), "2");
    EXPECT_EQ(Texto("select count(*) from PRODUTO"), "2");
    // Cancelled here since: importing the file again keeps it cancelled.
    Sql("update NFCE_MASTER set SITUACAO = 'C'");
    EXPECT_EQ(Erro("a.xml"), QString());
    EXPECT_EQ(Texto("select SITUACAO from NFCE_MASTER"), "C");
}

// Only the company's own notes, as signed and with the authority's protocol.
TEST_F(ImportacaoNFCe, SoNotaPropriaAssinadaEAutorizada) {
    TNFe alheia = NotasDeTeste::NFCeSimples(8);
    alheia.infNFe.emitente.CNPJ = QStringLiteral("99888777000166");
    // The other company's certificate comes from the same test CA and fits its CNPJ, so the issuer
    // is the one thing wrong with this note.
    auto outro = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx("99888777000166", "OUTRA LOJA LTDA", "pfx"), "pfx");
    Arquivo("alheia.xml", Autorizada(alheia, *outro));
    QByteArray alterada = Autorizada(NotasDeTeste::NFCeSimples(9), *cert);
    // Changed after signing, so the digest in the signature no longer matches the content.
    alterada.replace("<vNF>14.75</vNF>", "<vNF>1.75</vNF>");
    Arquivo("alterada.xml", alterada);
    Arquivo("sem-protocolo.xml", Autorizada(NotasDeTeste::NFCeSimples(10), *cert, false));
    // The first 300 bytes are XML that ends in the middle.
    Arquivo("cortada.xml", Autorizada(NotasDeTeste::NFCeSimples(11), *cert).left(300));
    struct {
        const char* arquivo;
        // Just the start of each message is compared, as the rest may carry details.
        const char* comeco;
    } casos[] = {{"alheia.xml", "A NFC-e é de outro emitente (CNPJ 99888777000166)"},
                 {"alterada.xml", "A assinatura do XML não confere"},
                 {"sem-protocolo.xml", "O XML não traz a autorização da Sefaz"},
                 {"cortada.xml", "O arquivo não é um XML de nota fiscal que dê para ler"}};
    for (const auto& c : casos)
        EXPECT_TRUE(Erro(c.arquivo).startsWith(QString::fromUtf8(c.comeco))) << c.arquivo << ": " << Erro(c.arquivo).toStdString();
    // A refused file leaves no product behind either.
    EXPECT_EQ(Texto("select count(*) from NFCE_MASTER"), "0");
    EXPECT_EQ(Texto("select count(*) from PRODUTO"), "0");
    // The same four files as a batch: each failure is counted and the run goes on to the next
    // file.
    const TResumo r = Importar(*dados, pasta.path(), NomesDaPasta(pasta.path()));
    EXPECT_EQ(r.falhas, 4);
    QString titulo;
    bool sucesso = true;
    EXPECT_TRUE(MensagemFinal(r, titulo, sucesso).startsWith("0 NFC-e importada(s)."));
    EXPECT_EQ(titulo, QString::fromUtf8("Importação com falhas"));
}

// The consumer's CPF gives one person, reused by the next note; a product with
// accents is created once, without them, and found again.
TEST_F(ImportacaoNFCe, ConsumidorEProdutoCriadosUmaVez) {
    // Two notes with the same consumer and the same first product, so the second must find what
    // the first created.
    for (int numero : {12, 13}) {
        TNFe n = NotasDeTeste::NFCeSimples(numero);
        TDest dest;
        dest.CPF = QStringLiteral("12345678909");
        dest.xNome = QString::fromUtf8("José da Silva");
        dest.indIEDest = QStringLiteral("9");
        n.infNFe.dest = dest;
        n.infNFe.det[0].prod.xProd = QString::fromUtf8("Açúcar cristal");
        Arquivo(QStringLiteral("n%1.xml").arg(numero), Autorizada(n, *cert));
    }
    // A model 55 note in the NFC-e batch is counted under outroModelo and not as a failure.
    Arquivo("nfe.xml", Autorizada(NotasDeTeste::NFeCompleta(14), *cert));
    const TResumo r = Importar(*dados, pasta.path(), NomesDaPasta(pasta.path()));
    EXPECT_EQ(r.importadas, 2) << r.erros.join(" | ").toStdString();
    EXPECT_EQ(r.outroModelo, 1);
    // The XML has the CPF as bare digits, and the table holds it formatted.
    EXPECT_EQ(Texto("select count(*) from PESSOA where CNPJ = '123.456.789-09'"), "1");
    EXPECT_EQ(Texto("select RAZAO || '|' || TIPO from PESSOA where CNPJ = '123.456.789-09'"), QString::fromUtf8("JOSE DA SILVA|FÍSICA"));
    // The acute accent goes and the cedilla stays: "Açúcar" is stored as "AÇUCAR".
    EXPECT_EQ(Texto("select count(*) from PRODUTO where DESCRICAO = 'AÇUCAR CRISTAL'"), "1");
    // Two products over four item rows show that the second note reused both.
    EXPECT_EQ(Texto("select count(distinct ID_PRODUTO) from NFCE_DETALHE"), "2");
    QString titulo;
    bool sucesso = true;
    EXPECT_EQ(MensagemFinal(r, titulo, sucesso),
              QString::fromUtf8("2 NFC-e importada(s).\r\n\r\n1 arquivo(s) não são NFC-e (modelo 65) e ficaram de fora."));
    EXPECT_EQ(titulo, QString::fromUtf8("Importação concluída"));
}

TEST_F(ImportacaoNFCe, DocumentoFormatadoESemAcento) {
    QString tipo;
    // The length decides: 11 digits are a CPF and give FÍSICA, 14 are a CNPJ and give JURÍDICA,
    // and another length such as 3 gives an empty text. The type pointer may be left out.
    EXPECT_EQ(DocumentoFormatado("12345678909", &tipo), "123.456.789-09");
    EXPECT_EQ(tipo, QString::fromUtf8("FÍSICA"));
    EXPECT_EQ(DocumentoFormatado("11222333000181", &tipo), "11.222.333/0001-81");
    EXPECT_EQ(tipo, QString::fromUtf8("JURÍDICA"));
    EXPECT_EQ(DocumentoFormatado("123"), QString());
    // The text is also put in upper case; the tilde, the acute and the diaeresis are removed, and
    // Ç is kept.
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ação órfã Çü")), QString::fromUtf8("AÇAO ORFA ÇU"));
}

// The sales NF-e batch: the buyer's CNPJ gives one person; a buyer abroad
// (no CPF/CNPJ) is told apart by name; freight and insurance stored; the
// exit time from dhSaiEnt; a cancelled note stays cancelled.
TEST_F(ImportacaoNFCe, LoteDeNFeDeVenda) {
    TNFe a = NotasDeTeste::NFeCompleta(20);
    // One hour after the issue time, so that the exit time read below (11:30) cannot be confused
    // with the issue time (10:30).
    a.infNFe.ide.dhSaiEnt = a.infNFe.ide.dhEmi.addSecs(3600);
    Arquivo("a.xml", Autorizada(a, *cert));
    Arquivo("b.xml", Autorizada(NotasDeTeste::NFeCompleta(21), *cert));
    for (int numero : {22, 23, 24}) {
        TNFe n = NotasDeTeste::NFeCompleta(numero);
        TDest dest = *n.infNFe.dest;
        dest.CNPJ.clear();
        // Each note has a different foreign id, P22 to P24, while 22 and 23 share a name. Two
        // people for three notes therefore shows that the name is what tells them apart.
        dest.idEstrangeiro = QStringLiteral("P%1").arg(numero);
        dest.indIEDest = QStringLiteral("9");
        dest.IE.clear();
        dest.xNome = numero == 24 ? QStringLiteral("GLOBAL IMPORTS LLC") : QStringLiteral("ACME TRADING INC");
        n.infNFe.dest = dest;
        Arquivo(QStringLiteral("e%1.xml").arg(numero), Autorizada(n, *cert));
    }
    // The reverse of the previous mix: in an NF-e batch, the NFC-e is the other model.
    Arquivo("nfce.xml", Autorizada(NotasDeTeste::NFCeSimples(25), *cert));
    const TResumo r = Importar(*dados, pasta.path(), NomesDaPasta(pasta.path()), {}, TLoteXml::NFe);
    // a.xml, b.xml and the three notes with buyers abroad.
    EXPECT_EQ(r.importadas, 5) << r.erros.join(" | ").toStdString();
    EXPECT_EQ(r.outroModelo, 1);
    // Notes 20 and 21 have the same buyer and lead to one person.
    EXPECT_EQ(Texto("select count(*) from PESSOA where CNPJ = '99.888.777/0001-61' and TIPO = 'JURÍDICA'"), "1");
    // Buyers abroad are stored with an empty CNPJ, not a null one, which this comparison would
    // miss. CODIGO > 1 leaves out the default customer, and the inner ordering fixes the order of
    // the list.
    EXPECT_EQ(Texto("select list(RAZAO, ',') from (select RAZAO from PESSOA where CNPJ = '' and CODIGO > 1 order by RAZAO)"),
              "ACME TRADING INC,GLOBAL IMPORTS LLC");
    EXPECT_EQ(Texto("select SITUACAO || '|' || substring(cast(HORA_SAIDA as varchar(20)) from 1 for 8) from NFE_MASTER where "
                    "NUMERO = 20"),
              "2|11:30:00");
    const TICMSTot& t = a.infNFe.total.ICMSTot;
    // The expected amounts come from the note's own totals, rounded to two places as the columns
    // hold them.
    EXPECT_EQ(Texto("select FRETE || '|' || SEGURO from NFE_MASTER where NUMERO = 20"),
              t.vFrete.Arredondado(2).ParaTexto() + "|" + t.vSeg.Arredondado(2).ParaTexto());
    // All items of the five notes must carry both marks, so the expected count is five times the
    // items of one note.
    EXPECT_EQ(Texto("select count(*) from NFE_DETALHE where GERA_ES = 'N' and BLOQUEADO = 'S'"),
              QString::number(5 * a.infNFe.det.size()));
    QString titulo;
    bool sucesso = true;
    EXPECT_EQ(MensagemFinal(r, titulo, sucesso, TLoteXml::NFe),
              QString::fromUtf8("5 NF-e importada(s).\r\n\r\n1 arquivo(s) não são NF-e (modelo 55) e ficaram de fora."));
    Sql("update NFE_MASTER set SITUACAO = '3' where NUMERO = 21");
    // Importing a note that is already stored raises no error, and state '3' survives it.
    EXPECT_NO_THROW(ImportarArquivo(*dados, pasta.filePath("b.xml"), TLoteXml::NFe));
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where NUMERO = 21"), "3");
}

namespace {
// The protocol the authority would give for `chave` and a digest, handwritten.
QByteArray Protocolo(const QString& chave, const QString& digest) {
    // The key and the digest are parameters because they are what ties a protocol to a note; the
    // other fields are fixed.
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + chave.toLatin1() +
           "</chNFe><dhRecbto>2026-12-17T10:31:00-03:00</dhRecbto><nProt>135260000000999</nProt><digVal>" + digest.toLatin1() +
           "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}
QByteArray SemDeclaracao(const QByteArray& xml) {
    // An XML declaration may stand just at the very start of a document, so it has to go before a
    // note is nested inside nfeProc. Text without one is returned as it is.
    return xml.startsWith("<?xml") ? xml.mid(xml.indexOf("?>") + 2).trimmed() : xml;
}
}  // namespace

// Crafted files are refused with their reason and change nothing: a note
// signed by a certificate no authority vouches for, a real note in a comment
// ahead of a forged one with the same key, two notes in one file, a key made
// of path steps. The real authorised note still imports.
TEST_F(ImportacaoNFCe, NotaForjadaRecusada) {
    TNFe real = NotasDeTeste::NFCeSimples(7);
    // The key is filled in before the copies are made, so the genuine and the forged notes share
    // it.
    ChaveAcesso::Preencher(real);
    const QString chave = real.infNFe.Id.mid(3);
    const QByteArray genuina = Autorizada(real, *cert);
    Arquivo("real.xml", genuina);
    // The genuine note goes in first: the crafted files then have a stored row that they could
    // overwrite.
    ASSERT_EQ(Erro("real.xml"), QString());

    // The certificate names the shop's own CNPJ, so the issuer matches and the refusal has to come
    // from the missing chain to a trusted root.
    auto proprio = TCertificadoA1::DeBytes(CertificadosDeTeste::PfxAutoassinado(NotasDeTeste::CnpjEmitente, "LOJA", "pfx"), "pfx");
    Arquivo("autoassinada.xml", Autorizada(real, *proprio));

    // The same key, one item of 0.01, unsigned, after the real note hidden in a comment.
    TNFe forjada = real;
    // Fewer items and another total than the genuine note, so either would show up in the final
    // checks if the forgery got in.
    forjada.infNFe.det.resize(1);
    forjada.infNFe.total.ICMSTot.vNF = *Decimal::Ler("0.01");
    const QByteArray semAssinatura = SemDeclaracao(XmlDoDocumento(MontarXmlNFe(forjada).get()));
    TDocXml docReal = LerXmlSeguro(genuina);
    const QByteArray notaReal = SemDeclaracao(ProcNFe::Nota(genuina));
    // The digest is taken from the genuine signature. The protocol therefore agrees with the real
    // note in key and digest, and a reader that found the wrong note beside it could be misled.
    const QByteArray protReal = Protocolo(chave, AssinaturaXml::DigestValue(docReal.get()));
    Arquivo("comentario.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                              "versao=\"4.00\"><!--" + notaReal + "-->" + semAssinatura + protReal + "</nfeProc>");
    // The same pieces without the comment marks, so two NFe elements stand side by side under one
    // protocol.
    Arquivo("duas.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                        "versao=\"4.00\">" + notaReal + semAssinatura + protReal + "</nfeProc>");
    QByteArray passos = genuina;
    // Each occurrence is replaced, so the Id and the protocol still agree with each other and the
    // form of the key is what gets refused.
    passos.replace(chave.toLatin1(), "../../../../../../../../../../../../../../..x");
    Arquivo("passos.xml", passos);

    struct {
        const char* arquivo;
        const char* motivo;
    } casos[] = {{"autoassinada.xml", "não vem de uma autoridade certificadora"},
                 {"comentario.xml", "comentários"},
                 {"duas.xml", "mais de uma nota"},
                 {"passos.xml", "44 dígitos"}};
    // Same files in the same order as casos, because the errors are matched by position below.
    // real.xml is left out of this run.
    const QStringList nomes = {"autoassinada.xml", "comentario.xml", "duas.xml", "passos.xml"};
    const TResumo r = Importar(*dados, pasta.path(), nomes);
    EXPECT_EQ(r.falhas, 4);
    // Stops the test before the loop could index past the end of the list.
    ASSERT_EQ(r.erros.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Each entry is the file name, a bar and the reason.
        EXPECT_TRUE(r.erros[i].startsWith(QString::fromLatin1(casos[i].arquivo) + '|')) << r.erros[i].toStdString();
        EXPECT_TRUE(r.erros[i].contains(QString::fromUtf8(casos[i].motivo))) << r.erros[i].toStdString();
    }
    // Still the one genuine row: a total of 0.01 or another key here would mean that a crafted
    // file had replaced it.
    EXPECT_EQ(Texto("select count(*) || '|' || max(TOTAL) || '|' || max(CHAVE) from NFCE_MASTER"), "1|14.75|" + chave);
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE"), "2");
}

// A file over the limit of a note is refused from its size, before it is read.
TEST_F(ImportacaoNFCe, ArquivoGrandeRecusadoPeloTamanho) {
    QFile f(pasta.filePath("grande.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over is the smallest size that must be refused.
    ASSERT_TRUE(f.resize(LimiteXmlExterno + 1));   // sparse: no disk written
    // Closed before the import opens the same path.
    f.close();
    EXPECT_TRUE(Erro("grande.xml").contains(QString::fromUtf8("acima do limite"))) << Erro("grande.xml").toStdString();
}
