// The month's package of purchase XML for the accountant and the hand-off of
// it: the accountant's contact, the size limit and the empty package.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "purchases/remessa/PacoteCompras.h"
#include "purchases/remessa/RemessaContador.h"
#include "purchases/telas/FrmFecharMesCompra.h"
#include "support/OutroComputador.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <utime.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

namespace {
QStringList Entradas(const QString& pacote) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(pacote).constData(), ZIP_RDONLY, &erro);
    if (!z) return {QStringLiteral("<nao abriu>")};
    QStringList nomes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) nomes << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_discard(z);
    nomes.sort();
    return nomes;
}

// A ZIP of one stored entry whose file has exactly `tamanho` bytes.
void ZipDeTamanho(const QString& arquivo, qint64 tamanho) {
    const QByteArray nome = "a.xml";
    const qint64 dados = tamanho - (30 + nome.size()) - (46 + nome.size()) - 22;
    const QByteArray conteudo(dados, 'x');
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(conteudo.constData()), static_cast<uInt>(conteudo.size()));
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xffff)); u16(b, quint16(v >> 16)); };
    QByteArray local("PK\x03\x04", 4);
    u16(local, 20); u16(local, 0); u16(local, 0); u16(local, 0); u16(local, 0);
    u32(local, crc); u32(local, quint32(dados)); u32(local, quint32(dados)); u16(local, quint16(nome.size())); u16(local, 0);
    local += nome;
    QByteArray central("PK\x01\x02", 4);
    u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0);
    u32(central, crc); u32(central, quint32(dados)); u32(central, quint32(dados)); u16(central, quint16(nome.size()));
    u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0); u32(central, 0); u32(central, 0);
    central += nome;
    QByteArray fim("PK\x05\x06", 4);
    u16(fim, 0); u16(fim, 0); u16(fim, 1); u16(fim, 1); u32(fim, quint32(central.size()));
    u32(fim, quint32(local.size() + dados)); u16(fim, 0);
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(local);
    f.write(conteudo);
    f.write(central);
    f.write(fim);
}
// The XML files waiting in the runs' own folders of `prefixo` (one per run).
int XmlsDasExecucoes(const QString& prefixo) {
    int n = 0;
    for (const QFileInfo& i : QFileInfo(prefixo).dir().entryInfoList({QFileInfo(prefixo).fileName() + "-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        n += static_cast<int>(QDir(i.absoluteFilePath()).entryList({QStringLiteral("*.xml")}, QDir::Files).size());
    return n;
}

QString ChaveDeTeste(int n) { return QStringLiteral("3526021122233300018155001%1").arg(n, 19, 10, QChar('0')); }

// Another window of the same program folder packing February, on a shop of
// its own (note 9): "inteira" packs it and prints the entries; "morrer"
// stops before packing, its files written, until killed.
FILHO_DE_TESTE(OutraJanelaFechaOMes) {
    TBancoMigrado banco;
    TDados d;
    d.Conexao.Params = banco.Parametros();
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    {
        auto c = banco.Conectar();
        TConsulta(*c, QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                                     "AJUSTA_PV, EHFISCAL, LEUXML, STATUS, CHAVE, XML) values (9, 1, '2026-02-15', '2026-02-15', 1, '9', "
                                     "'N', 'N', 'N', 'N', 'S', 'S', 'F', '%1', '<nfeProc>9</nfeProc>')").arg(ChaveDeTeste(9)))
            .Executar();
    }
    const bool morrer = qEnvironmentVariable("ARERAV_MODO") == QLatin1String("morrer");
    const TPacoteCompras p = PacoteCompras::Gerar(d, QDate(2026, 2, 1), QDate(2026, 2, 28), qEnvironmentVariable("ARERAV_BASE"), [&](int xmls) {
        if (!morrer) return;
        ImprimirResultado(QStringLiteral("GRAVADOS %1").arg(xmls));
        QThread::sleep(120);
    });
    ImprimirResultado(Entradas(p.arquivo).join(QLatin1Char(',')));
    return 0;
}

void IniciarOutraJanela(QProcess& outra, const QString& base, const char* modo) {
    IniciarFilho(outra, QStringLiteral("OutraJanelaFechaOMes"),
                 {{QStringLiteral("ARERAV_BASE"), base}, {QStringLiteral("ARERAV_MODO"), QLatin1String(modo)}});
    ASSERT_TRUE(outra.waitForStarted(30000));
}

bool PacoteInteiro(const QString& pacote) {
    return !QFile::exists(QStringLiteral("/usr/bin/unzip")) ||
           QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), pacote}) == 0;
}
}  // namespace

class PacoteDeCompras : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{resposta, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    void Compra(int id, const char* status, const char* entrada, const QString& chave, bool comXml) {
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, GERA_CP, GERA_ES, AJUSTA_PC, "
                           "AJUSTA_PV, EHFISCAL, LEUXML, STATUS, CHAVE, XML) values (%1, 1, '%2', '%2', 1, '%1', 'N', 'N', 'N', 'N', "
                           "'S', 'S', '%3', %4, %5)")
                .arg(id).arg(QLatin1String(entrada), QLatin1String(status))
                .arg(chave.isEmpty() ? QStringLiteral("null") : "'" + chave + "'")
                .arg(comXml ? QStringLiteral("'<nfeProc>%1</nfeProc>'").arg(id) : QStringLiteral("null")));
    }
    static QString Chave(int n) { return ChaveDeTeste(n); }
    QStringList dialogos;
    int resposta = -1;
    QTemporaryDir base;
};

TEST_F(PacoteDeCompras, SoAsFinalizadasDoXmlDoPeriodoESemSobrasDeOutraVez) {
    Compra(1, "F", "2026-02-03", Chave(1), true);
    Compra(2, "F", "2026-02-27", Chave(2), true);
    Compra(3, "A", "2026-02-10", Chave(3), true);   // still open
    Compra(4, "F", "2026-02-11", {}, false);       // typed by hand
    Compra(5, "F", "2026-03-01", Chave(5), true);   // another month
    Compra(6, "C", "2026-02-12", Chave(6), true);   // cancelled
    const TPacoteCompras p = PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path());
    EXPECT_TRUE(p.arquivo.endsWith(QStringLiteral("/2_2026.zip")));
    EXPECT_EQ(p.xmls, 2);
    EXPECT_EQ(Entradas(p.arquivo), (QStringList{Chave(1) + "-nfe.xml", Chave(2) + "-nfe.xml"}));
    if (QFile::exists(QStringLiteral("/usr/bin/unzip")))
        EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), p.arquivo}), 0);
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/fiscal"));
    QFile::remove(QStringLiteral(ARERAV_ARTEFATOS_DIR "/fiscal/compras-2_2026.zip"));
    QFile::copy(p.arquivo, QStringLiteral(ARERAV_ARTEFATOS_DIR "/fiscal/compras-2_2026.zip"));

    // Cancelled since: the next package of the month leaves it out.
    Sql("update COMPRA set STATUS = 'C' where ID = 2");
    const TPacoteCompras outra = PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path());
    EXPECT_EQ(Entradas(outra.arquivo), QStringList{Chave(1) + "-nfe.xml"});
}

TEST_F(PacoteDeCompras, PeriodoDeUmMesSo) {
    struct {
        QDate ini, fim;
        bool valido;
    } casos[] = {
        {QDate(2026, 2, 10), QDate(2027, 1, 5), false},   // 2 + 2026 = 1 + 2027, still two months
        {QDate(2026, 2, 1), QDate(2026, 3, 1), false},
        {QDate(2026, 3, 10), QDate(2026, 3, 2), false},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), true},
        {QDate(), QDate(2026, 3, 31), false},
    };
    for (const auto& c : casos) EXPECT_EQ(PacoteCompras::Recusa(c.ini, c.fim).isEmpty(), c.valido) << c.ini.toString().toStdString();
    EXPECT_EQ(PacoteCompras::Recusa(QDate(2026, 2, 10), QDate(2027, 1, 5)), QString::fromUtf8("Período Inválido"));
    EXPECT_ANY_THROW(PacoteCompras::Gerar(*dados, QDate(2026, 2, 10), QDate(2027, 1, 5), base.path()));
}

TEST_F(PacoteDeCompras, PacoteVazioPerguntaAntesDeIr) {
    const TPacoteCompras p = PacoteCompras::Gerar(*dados, QDate(2026, 4, 1), QDate(2026, 4, 30), base.path());
    EXPECT_EQ(p.xmls, 0);
    EXPECT_TRUE(TRemessaContador::PacoteVazio(p.arquivo));
    TRemessaContador r;
    QString fone = QStringLiteral("11999998888");
    EXPECT_EQ(r.Mandar(*dados, "Fechar o mês pelo WhatsApp", p.arquivo, "x", "COMPRAS", "Compras", fone), ecCancelado);
    ASSERT_EQ(dialogos.size(), 1);   // "Não": the number is never asked
    EXPECT_TRUE(dialogos[0].endsWith(QStringLiteral("Enviar assim mesmo ao contador?")));
    EXPECT_ANY_THROW(TRemessaContador::PacoteVazio(base.filePath("nao-existe.zip")));
}

TEST_F(PacoteDeCompras, DezMegaPassamUmByteAMaisNao) {
    TRemessaContador r;
    QString fone;
    ZipDeTamanho(base.filePath("cabe.zip"), TRemessaContador::Limite);
    ASSERT_EQ(QFileInfo(base.filePath("cabe.zip")).size(), TRemessaContador::Limite);
    EXPECT_FALSE(TRemessaContador::PacoteVazio(base.filePath("cabe.zip")));
    EXPECT_EQ(r.Mandar(*dados, "Fechar o mês pelo WhatsApp", base.filePath("cabe.zip"), "x", "COMPRAS", "Compras", fone), ecCancelado);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_FALSE(dialogos[0].contains(QStringLiteral("limite")));   // it went on to ask the number
    dialogos.clear();
    ZipDeTamanho(base.filePath("passa.zip"), TRemessaContador::Limite + 1);
    EXPECT_EQ(r.Mandar(*dados, "Fechar o mês pelo WhatsApp", base.filePath("passa.zip"), "x", "COMPRAS", "Compras", fone), ecCancelado);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QString::fromUtf8("O arquivo tem 10,0 MB e o limite do envio é de 10 MB."))) << dialogos[0].toStdString();
}

TEST_F(PacoteDeCompras, ContatoDoContador) {
    Sql("update or insert into EMPRESA (CODIGO) values (1) matching (CODIGO)");
    Sql("update EMPRESA set EMAIL_CONTADOR = null, FONE_CONTADOR = null where CODIGO = 1");
    Sql("insert into CONTADOR (CODIGO, FK_EMPRESA, NOME) values (1, 1, 'SEM CONTATO')");
    Sql("insert into CONTADOR (CODIGO, FK_EMPRESA, NOME, FONE) values (2, 1, 'SO FONE', '1133334444')");
    Sql("insert into CONTADOR (CODIGO, FK_EMPRESA, NOME, EMAIL, FONE) values (3, 1, 'COMPLETO', 'Conta@Escritorio.com', '1155556666')");
    TRemessaContador r;
    EXPECT_EQ(r.Email(*dados), QString());
    EXPECT_EQ(r.Fone(*dados), QStringLiteral("1133334444"));
    Sql("update EMPRESA set EMAIL_CONTADOR = 'conta@escritorio.COM' where CODIGO = 1");
    EXPECT_EQ(r.Fone(*dados), QStringLiteral("1155556666"));
    EXPECT_EQ(r.Email(*dados), QStringLiteral("conta@escritorio.COM"));

    r.GuardarContato(*dados, QStringLiteral("  novo@escritorio.com "), QStringLiteral("(11) 99999-8888 ramal 12345"), "Compras");
    EXPECT_EQ(Valor("select EMAIL_CONTADOR from EMPRESA where CODIGO = 1").toString(), "novo@escritorio.com");
    EXPECT_EQ(Valor("select FONE_CONTADOR from EMPRESA where CODIGO = 1").toString(), "(11) 99999-8888 rama");
    r.GuardarContato(*dados, {}, QStringLiteral("   "), "Compras");
    EXPECT_EQ(Valor("select FONE_CONTADOR from EMPRESA where CODIGO = 1").toString(), "(11) 99999-8888 rama");
    EXPECT_EQ(Valor("select EMAIL_CONTADOR from EMPRESA where CODIGO = 1").toString(), "novo@escritorio.com");
}

// "Gerar arquivo": the files are written, the window waits 5 s for them
// (answering meanwhile), then packs them.
TEST_F(PacoteDeCompras, GerarArquivoEsperaOsArquivosAntesDeCompactar) {
    Compra(1, "F", "2026-02-03", Chave(1), true);
    Compra(2, "F", "2026-02-27", Chave(2), true);
    const QString antes = PastaDoPrograma::Caminho();
    PastaDoPrograma::Definir(base.path());
    TfrmFecharMesCompra janela(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28));
    const TPacoteCompras caminhos = PacoteCompras::Caminhos(QDate(2026, 2, 1));
    QStringList visto;
    janela.Esperar = [&](int ms) {
        visto << QString::number(ms) << janela.FStatus->text()
              << QString::number(XmlsDasExecucoes(caminhos.pasta))
              << (QFile::exists(caminhos.arquivo) ? QStringLiteral("zip") : QStringLiteral("sem zip"));
    };
    EXPECT_TRUE(janela.GerarZipClick());
    PastaDoPrograma::Definir(antes);
    EXPECT_EQ(visto, (QStringList{"5000", QString::fromUtf8("Aguardando a gravação dos arquivos..."), "2", "sem zip"}));
    EXPECT_EQ(janela.FStatus->text(), QStringLiteral("2 arquivo(s) no zip."));
    EXPECT_EQ(Entradas(caminhos.arquivo), (QStringList{Chave(1) + "-nfe.xml", Chave(2) + "-nfe.xml"}));
}

// Two windows of one program folder packing the same month at once: the
// second one, started while the first waits before packing, clears nothing
// of the first; each package holds its own notes, whole, and no run's folder stays.
TEST_F(PacoteDeCompras, DuasJanelasNoMesmoMesNaoApagamUmaAOutra) {
    Compra(1, "F", "2026-02-03", Chave(1), true);
    Compra(2, "F", "2026-02-27", Chave(2), true);
    QProcess outra;
    QString saida;
    const TPacoteCompras p = PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path(), [&](int) {
        IniciarOutraJanela(outra, base.path(), "inteira");
        saida = SaidaDoOutroComputador(outra);
    });
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO ") + Chave(9) + "-nfe.xml\n")) << saida.toStdString();
    EXPECT_EQ(Entradas(p.arquivo), (QStringList{Chave(1) + "-nfe.xml", Chave(2) + "-nfe.xml"}));
    EXPECT_TRUE(PacoteInteiro(p.arquivo));
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

// A window killed mid-package: the package already there stays whole and
// as it was (nothing half made to be sent), and the next run makes a whole
// one of its own; the dead run's folder, once old, is swept.
TEST_F(PacoteDeCompras, MortoNoMeioDoPacoteOProximoSaiInteiro) {
    Compra(1, "F", "2026-02-03", Chave(1), true);
    const TPacoteCompras antes = PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path());
    QProcess outra;
    IniciarOutraJanela(outra, base.path(), "morrer");
    QByteArray saida;
    while (!saida.contains("GRAVADOS 1") && outra.waitForReadyRead(60000)) saida += outra.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("GRAVADOS 1")) << saida.constData();
    outra.kill();
    outra.waitForFinished(10000);
    EXPECT_EQ(Entradas(antes.arquivo), QStringList{Chave(1) + "-nfe.xml"});
    EXPECT_TRUE(PacoteInteiro(antes.arquivo));
    const QStringList sobras = QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sobras.size(), 1);

    // Recent, it may be another window at work: left alone.
    Compra(2, "F", "2026-02-27", Chave(2), true);
    const TPacoteCompras depois = PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path());
    EXPECT_EQ(Entradas(depois.arquivo), (QStringList{Chave(1) + "-nfe.xml", Chave(2) + "-nfe.xml"}));
    EXPECT_TRUE(PacoteInteiro(depois.arquivo));
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), sobras);

    // Two hours old: swept by the next run.
    const QByteArray morta = QFile::encodeName(QDir(base.path()).filePath(sobras.first()));
    const utimbuf velho{time(nullptr) - 7200, time(nullptr) - 7200};
    ASSERT_EQ(utime(morta.constData(), &velho), 0);
    PacoteCompras::Gerar(*dados, QDate(2026, 2, 1), QDate(2026, 2, 28), base.path());
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}
