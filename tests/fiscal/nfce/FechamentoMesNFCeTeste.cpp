// The NFC-e month package for the accountant: the checks that refuse it, the
// XML and DANFCe of each note, the list PDF, the ZIP (checked by unzip) and
// the e-mail that takes both to a local SMTP sink.
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "fiscal/nfce/FechamentoMesNFCe.h"
#include "fiscal/nfe/EnvioEmail.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/smtp/SmtpSimulado.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FechamentoMesNFCe;

namespace {
// Builds a shop in a test database, fills its month with NFC-e rows and checks what the closing
// functions answer and write to disk. SetUp points company 1's XML and PDF folders at a temporary
// directory and its mail host at a local sink, so GerarPacote and EnvioEmail::Enviar find their
// settings in VENDAS_PARAMETROS as they would for a shop. Nota adds a note whose row and XML
// agree, and each test then spoils one thing: the state, the total, the date, the XML or the key.
// Results are judged from the files, their modes and the message received.
class FechamentoMes : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ) values (1, 'LOJA DE TESTE LTDA', 'LOJA', '11.222.333/0001-81')");
        Sql("insert into EMPRESA (CODIGO, RAZAO) values (2, 'OUTRA LOJA')");
        // The parameters go in through a connection of their own, hence the explicit commit at the
        // end: until then the row is invisible to the connection that the code under test uses.
        auto con = banco->Conectar();
        TConsulta q(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, PATHNFE, PATHPDF, EMAILHOST, EMAILPORTA, EMAILUSER, "
                                        "EMAILSENHA, EMAILSSL, EMAILTLS) values (1, 1, :X, :P, '127.0.0.1', :PORTA, 'loja@teste.com.br', "
                                        ":S, 'N', 'N')");
        q.Param("X").ComoTexto(pasta.filePath("xml"));
        q.Param("P").ComoTexto(pasta.filePath("pdf"));
        // The sink is a member, already built when SetUp runs, so its port is known here.
        q.Param("PORTA").ComoTexto(QString::number(sink.Porta()));
        // The password is stored in the form ProtegerSegredo gives, not as plain text.
        q.Param("S").ComoTexto(ProtegerSegredo("senha-smtp"));
        q.Executar();
        q.Conexao().Transacao().Commit();
    }
    void Nota(int codigo, const char* situacao, const char* data = "2025-03-10", int empresa = 1, bool comXml = true) {
        // The XML is spliced into an SQL literal, so its single quotes are doubled.
        const QString xml = QString::fromUtf8(XmlNFe(NotasDeTeste::NFCeSimples(codigo))).replace("'", "''");
        // 14.75 is also the total inside the XML, so a note is not divergent until a test changes
        // TOTAL. The last arg call fills %3, %4 and %5 in one pass, so a percent sign inside the
        // XML is not taken for a marker.
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL, DATA_EMISSAO, XML) "
                           "values (%1, %1, '1', '65', %2, '%3', 14.75, '%4', %5)")
                .arg(codigo)
                .arg(empresa)
                .arg(QLatin1String(situacao), QLatin1String(data), comXml ? "'" + xml + "'" : QStringLiteral("null")));
        Sql(QStringLiteral("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, TOTAL, OUTROS) values (%1, %1, 1, 1, 1, "
                           "14.75, 0)").arg(codigo));
    }
    // Nota's default date, 2025-03-10, falls inside this range.
    const QDate inicio{2025, 3, 1}, fim{2025, 3, 31};
    QTemporaryDir pasta;
    TSmtpSimulado sink;
};
}  // namespace

TEST_F(FechamentoMes, PeriodoDeUmMesSo) {
    // A whole month passes. The refused ones are a range over two months, one with the same month
    // number in different years (March 2024 to March 2025), and one that ends before it begins.
    struct {
        QDate inicio, fim;
        const char* resposta;
    } casos[] = {{{2025, 3, 1}, {2025, 3, 31}, ""},
                 {{2025, 2, 15}, {2025, 3, 10}, "Período Inválido"},
                 {{2024, 3, 1}, {2025, 3, 31}, "Período Inválido"},
                 {{2025, 3, 20}, {2025, 3, 10}, "Período Inválido"}};
    for (const auto& c : casos)
        EXPECT_EQ(ConferirPeriodo(c.inicio, c.fim), QString::fromUtf8(c.resposta)) << c.inicio.toString().toStdString();
}

// Unresolved notes of the company block its month; another company's do not.
TEST_F(FechamentoMes, PendentesEDivergentesSoDaEmpresa) {
    // Company 1 has one resolved note; company 2 has an unresolved "G" and a "T" in the same
    // month.
    Nota(1, "T");
    Nota(2, "G", "2025-03-11", 2);
    Nota(3, "T", "2025-03-12", 2);
    // The row now says 99 while the XML says 14.75, which makes note 3 divergent for company 2.
    Sql("update NFCE_MASTER set TOTAL = 99 where CODIGO = 3");
    EXPECT_EQ(ConferirPendentes(dados->Conexao, 1, inicio, fim), QString());
    EXPECT_TRUE(ListarNotasDivergentes(dados->Conexao, 1, inicio, fim).isEmpty());
    EXPECT_EQ(ListarNotasDivergentes(dados->Conexao, 2, inicio, fim), QStringList{"3"});
    // The same state "G" that was ignored under company 2 blocks the month once it belongs to
    // company 1.
    Nota(4, "G");
    EXPECT_EQ(ConferirPendentes(dados->Conexao, 1, inicio, fim),
              QString::fromUtf8("Existem NFC-E com DUPLICIDADE, GRAVADO E/OU OFFLINE!\r\nNão é Possivel Continuar!"));
}

TEST_F(FechamentoMes, PacoteDoMesChegaAoContador) {
    Nota(1, "T");
    Nota(2, "C");
    Nota(3, "I", "2025-03-12", 1, false);   // voided: no XML, not packed
    Nota(4, "T", "2025-04-01");              // next month
    const TPacoteMes r = GerarPacote(*dados, inicio, fim);
    EXPECT_EQ(r.pdfFalhas, 0) << r.primeiraFalha.toStdString();
    // Notes 1 and 2 count. Note 3 has state "I", and note 4 is dated one day past the end of the
    // range.
    EXPECT_EQ(r.xmls, 2);
    // The folder is the CNPJ with digits only, 11.222.333/0001-81 giving 11222333000181, and the
    // ZIP is named by year and month.
    EXPECT_EQ(r.zip, QDir(pasta.filePath("xml")).filePath("11222333000181/202503.zip"));
    EXPECT_EQ(r.lista, QDir(pasta.filePath("xml")).filePath("11222333000181/202503/Lista NFC-e202503.pdf"));
    ASSERT_TRUE(QFile::exists(r.lista));
    // One DANFCe for each packed note, the cancelled one included.
    EXPECT_EQ(QDir(pasta.filePath("pdf")).entryList({"*.pdf"}, QDir::Files).size(), 2);
    QProcess unzip;
    // "-t" makes unzip read each entry and check its CRC, so exit code 0 shows that the archive is
    // readable by a program other than the one that wrote it.
    unzip.start("unzip", {"-t", r.zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    QProcess lista;
    // "-Z1" prints the entry names alone, one per line, which the split below turns into a list.
    lista.start("unzip", {"-Z1", r.zip});
    ASSERT_TRUE(lista.waitForFinished(30000));
    const QStringList nomes = QString::fromUtf8(lista.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Two names, both notes: the list PDF stays outside the ZIP, which is why it is attached
    // separately below.
    EXPECT_EQ(nomes.size(), 2);
    for (const QString& n : nomes) EXPECT_TRUE(n.endsWith("-nfe.xml")) << n.toStdString();

    TPedidoEmail pedido;
    pedido.email = QStringLiteral("contador@escritorio.com.br");
    pedido.assunto = QStringLiteral("XML E DANFE NFC-e REF.202503");
    pedido.mensagem = QStringLiteral("SEGUE EM ANEXO ARQUIVOS DE NF-E");
    pedido.anexaArquivo = true;
    pedido.anexos = {r.zip, r.lista};
    // Host, port and login come from company 1's row in VENDAS_PARAMETROS, so the message goes to
    // the sink.
    const TResultadoEmail e = EnvioEmail::Enviar(dados->Conexao, 1, pedido);
    EXPECT_EQ(e.situacao, TResultadoEmail::Situacao::Enviado) << e.texto.toStdString();
    // Asserted, not just expected, because the next line indexes the first message.
    ASSERT_EQ(sink.Mensagens().size(), 1);
    const QByteArray corpo = sink.Mensagens()[0].dados;
    EXPECT_TRUE(corpo.contains("202503.zip"));
    EXPECT_TRUE(corpo.contains("202503.pdf"));
}

// A note of the month without its XML stops the run before the ZIP.
TEST_F(FechamentoMes, NotaSemXmlParaAntesDoZip) {
    // State "T" requires an XML. The voided note of the previous test had none either and was
    // simply left out.
    Nota(1, "T", "2025-03-10", 1, false);
    EXPECT_ANY_THROW(GerarPacote(*dados, inicio, fim));
    EXPECT_FALSE(QFile::exists(QDir(pasta.filePath("xml")).filePath("11222333000181/202503.zip")));
}

// A note cancelled here keeps the authority's cancellation event beside its
// authorisation: the month still closes, the DANFCe comes from the note with
// the cancelled stamp, and the package carries the note and its event.
TEST_F(FechamentoMes, NotaCanceladaLevaOEventoAoPacote) {
    Nota(1, "T");
    Nota(2, "C");
    const char* evento = "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
                         "<infEvento><tpEvento>110111</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
                         "<cStat>135</cStat></infEvento></retEvento></procEventoNFe>";
    // The event uses double quotes for its attributes, so it can stand inside the SQL literal
    // without escaping.
    Sql(QStringLiteral("update NFCE_MASTER set XML_CANCELAMENTO = '%1' where CODIGO = 2").arg(QLatin1String(evento)));
    const TPacoteMes r = GerarPacote(*dados, inicio, fim);
    EXPECT_EQ(r.pdfFalhas, 0) << r.primeiraFalha.toStdString();
    // Two notes plus one event make three XML files, while the PDFs stay at two because the event
    // gets none.
    EXPECT_EQ(r.xmls, 3);
    EXPECT_EQ(QDir(pasta.filePath("pdf")).entryList({"*.pdf"}, QDir::Files).size(), 2);
    // The Id is "NFe" followed by the 44-digit key, and mid(3) drops the prefix. The key is read
    // from the XML because Nota leaves the CHAVE column unset.
    const QString chave = LerXmlNFe(Texto("select XML from NFCE_MASTER where CODIGO = 2").toUtf8()).infNFe.Id.mid(3);
    const QString mes = QDir(pasta.filePath("xml")).filePath("11222333000181/202503/");
    QFile can(mes + chave + "-can.xml");
    ASSERT_TRUE(can.open(QIODevice::ReadOnly));
    // The event must be written byte for byte as it was stored.
    EXPECT_EQ(can.readAll(), QByteArray(evento));
    QFile nota(mes + chave + "-nfe.xml");
    ASSERT_TRUE(nota.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nota.readAll().contains("<NFe"));
}

namespace {
// The mask 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file
// type. A failed stat gives -1, which equals no mode, so a missing file fails the comparison.
int Modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
}  // namespace

// The package carries customers' documents and amounts: every file it writes
// is 0600 and every folder it makes 0700; the folder the shop set and made
// keeps its own mode.
TEST_F(FechamentoMes, PacoteSoDoDono) {
    // The XML folder is made beforehand to play the shop's own folder, while the PDF folder is
    // left for GerarPacote to make. Permissions are set explicitly because the mode mkpath leaves
    // depends on the umask.
    ASSERT_TRUE(QDir().mkpath(pasta.filePath("xml")));
    ASSERT_TRUE(QFile::setPermissions(pasta.filePath("xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                                 QFileDevice::ReadOther | QFileDevice::ExeOther));
    Nota(1, "T");
    Nota(2, "C");
    const TPacoteMes r = GerarPacote(*dados, inicio, fim);
    const QString mes = QDir(pasta.filePath("xml")).filePath("11222333000181/202503");
    QStringList arquivos = {r.zip, r.lista};
    for (const QString& n : QDir(mes).entryList({"*.xml"}, QDir::Files)) arquivos << QDir(mes).filePath(n);
    for (const QString& n : QDir(pasta.filePath("pdf")).entryList({"*.pdf"}, QDir::Files)) arquivos << QDir(pasta.filePath("pdf")).filePath(n);
    // ZIP, list, two XMLs and two PDFs. Counting first keeps an empty listing from passing the
    // loop below without checking anything.
    ASSERT_EQ(arquivos.size(), 6);
    for (const QString& a : arquivos) EXPECT_EQ(Modo(a), 0600) << a.toStdString();
    // The month's folder, the CNPJ folder above it and the PDF folder are the ones the run
    // created.
    for (const QString& p : {mes, QFileInfo(mes).path(), pasta.filePath("pdf")}) EXPECT_EQ(Modo(p), 0700) << p.toStdString();
    EXPECT_EQ(Modo(pasta.filePath("xml")), 0755);
}

// A key made of path steps (44 characters, from an imported file) names no
// file: the run stops and nothing lands outside the month's folder.
TEST_F(FechamentoMes, ChaveDePassosNaoSaiDaPasta) {
    Nota(1, "T");
    const QString chave = LerXmlNFe(Texto("select XML from NFCE_MASTER where CODIGO = 1").toUtf8()).infNFe.Id.mid(3);
    // Nine characters of steps plus 35 letters make 44, so a check of length alone would let this
    // key through. From xml/11222333000181/202503, three steps up lead to the temporary directory
    // itself.
    const QString passos = QStringLiteral("../../../") + QString(35, 'a');
    ASSERT_EQ(passos.size(), 44);
    // No filter is needed, as the table holds one note.
    Sql(QStringLiteral("update NFCE_MASTER set XML = replace(XML, '%1', '%2')").arg(chave, passos));
    try {
        GerarPacote(*dados, inicio, fim);
        // Reached when GerarPacote returns normally, which must count as a failure.
        ADD_FAILURE() << "o pacote foi gerado";
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8("não é de 44 dígitos"))) << MensagemDaExcecao(e).toStdString();
    }
    // This is where the file would land if the steps in the key were followed.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QString(35, 'a') + "-nfe.xml")));
    EXPECT_TRUE(QDir(pasta.path()).entryList({"*-nfe.*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(pasta.filePath("pdf")).entryList({"*.pdf"}, QDir::Files).isEmpty());
}
