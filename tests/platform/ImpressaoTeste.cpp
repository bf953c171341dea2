// Printing without a dialog: raw bytes to a file and to a printer's TCP port
// on loopback, a port nobody answers, a queue this computer lacks, and the
// queues of a real print system on loopback.
#include "platform/os/Dispositivos.h"
#include "platform/os/Impressao.h"
#include "support/Ambiente.h"
#include "support/ServidorCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QThread>
#include <cups/cups.h>
#include <functional>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// A printer's raw port on loopback that keeps what it receives.
struct TPortaCrua {
    int s = -1, porta = 0;
    // Filled by the thread, so it may be read only after joining it.
    QByteArray recebido;
    std::thread t;
    // Leaves the port number at zero so that the system picks a free one, then asks getsockname
    // which it was. Listening starts before the thread does, so a client can connect even if
    // accept has not been reached yet.
    TPortaCrua() {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t tam = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &tam);
        porta = ntohs(a.sin_port);
        listen(s, 1);
        t = std::thread([this] {
            const int c = accept(s, nullptr, nullptr);
            char buf[4096];
            // Ends when the sender closes the connection (zero) or on an error (negative), so one
            // connection is one job.
            for (ssize_t n; (n = read(c, buf, sizeof buf)) > 0;) recebido.append(buf, n);
            close(c);
        });
    }
    // Waits for the thread before closing the socket it uses. The wait ends only once accept has
    // returned, so a test must connect to the port or shut the socket down before this object goes
    // away.
    ~TPortaCrua() {
        if (t.joinable()) t.join();
        close(s);
    }
};
}

TEST(Impressao, DestinosDeRede) {
    QString host;
    int porta = 0;
    EXPECT_TRUE(EhDestinoDeRede("192.168.0.50:9100", host, porta));
    EXPECT_EQ(host, "192.168.0.50");
    EXPECT_EQ(porta, 9100);
    EXPECT_TRUE(EhDestinoDeRede("tcp://termica.loja:9100", host, porta));
    EXPECT_EQ(host, "termica.loja");
    EXPECT_FALSE(EhDestinoDeRede("/dev/usb/lp0", host, porta));
    EXPECT_FALSE(EhDestinoDeRede("EPSON_TM_T20", host, porta));
    // The number after the colon must fit a port, and 99999 is above 65535.
    EXPECT_FALSE(EhDestinoDeRede("host:99999", host, porta));
}

TEST(Impressao, BrutoChegaAPortaDaImpressoraEAoArquivo) {
    QString erro;
    {
        TPortaCrua impressora;
        // The length is given explicitly: ESC, @, three letters and the line feed make 6 bytes.
        EXPECT_EQ(EnviarBruto(QStringLiteral("127.0.0.1:%1").arg(impressora.porta), QByteArray("\x1B\x40ola\n", 6), erro),
                  TResultadoImpressao::riEnviado)
            << erro.toStdString();
        // Joining waits for the connection to close, so recebido is complete and no longer being
        // written. The destructor then finds nothing left to join.
        impressora.t.join();
        EXPECT_EQ(impressora.recebido, QByteArray("\x1B\x40ola\n", 6));
    }
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("termica.bin");
    // Creates the file empty, so that both sends find an existing path; the temporary QFile closes
    // it at the end of this statement.
    QFile(arquivo).open(QIODevice::WriteOnly);
    EXPECT_EQ(EnviarBruto(arquivo, "um", erro), TResultadoImpressao::riEnviado);
    EXPECT_EQ(EnviarBruto(arquivo, "dois", erro), TResultadoImpressao::riEnviado);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "umdois") << "cada trabalho vai depois do anterior";
}

TEST(Impressao, PortaSemImpressoraOuFilaAusenteEIndisponivel) {
    // A port just freed: nobody answers there.
    int porta = 0;
    {
        TPortaCrua livre;
        porta = livre.porta;
        // Wakes the thread blocked in accept; otherwise the destructor would wait for it forever.
        shutdown(livre.s, SHUT_RDWR);
        // A connection attempt is the second way to release accept, should the shutdown not have
        // done it. Its result does not matter.
        const int c = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(porta));
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        close(c);
    }
    QString erro;
    EXPECT_EQ(EnviarBruto(QStringLiteral("127.0.0.1:%1").arg(porta), "x", erro, 500), TResultadoImpressao::riIndisponivel);
    // An unavailable printer must come with a text for the caller to show.
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(EnviarBruto("/pasta/que/nao/existe/lp0", "x", erro), TResultadoImpressao::riIndisponivel);
    EXPECT_EQ(ImprimirNaFila("FILA_QUE_NAO_EXISTE_AQUI", "/dev/null", "teste", {}, erro), TResultadoImpressao::riIndisponivel);
}

// A private cupsd on loopback with a raw queue: a job reaches the printer byte
// for byte; a stopped queue, one refusing jobs and a missing one are the
// printer unavailable, and nothing reaches it; the queue's device is read back.
TEST(Impressao, FilaDeUmServidorDeImpressaoDeVerdade) {
    TServidorCups cups;
    ASSERT_TRUE(cups.Iniciar()) << cups.Erro().toStdString();
    const QString rolo = cups.Pasta() + QStringLiteral("/rolo.bin");
    ASSERT_TRUE(cups.CriarFila(QStringLiteral("Termica80"), rolo)) << cups.Erro().toStdString();
    // Points the CUPS client library at the private server, so the queue calls below do not reach
    // the computer's own.
    cupsSetServer(cups.Endereco().toUtf8().constData());
    // Restores the default server on leaving the test, even when an ASSERT returns early. Being
    // declared after cups, it is destroyed before it.
    struct TServidorPadrao {
        ~TServidorPadrao() { cupsSetServer(nullptr); }
    } padrao;
    EXPECT_EQ(DispositivoDaFila(QStringLiteral("Termica80")), QStringLiteral("captura:") + rolo);

    // The explicit 12 keeps the final zero byte, which a length taken from the string would lose.
    QByteArray bytes("\x1b@RECIBO\n\x1dV\x00", 12);
    // Sixteen rounds of all 256 byte values, so any filter that altered or dropped one would show
    // in the comparison.
    for (int i = 0; i < 4096; ++i) bytes.append(char(i % 256));
    const QString trabalho = cups.Pasta() + QStringLiteral("/trabalho.bin");
    {
        QFile f(trabalho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    struct TCaso {
        const char* nome;
        const char* fila;
        // antes puts the queue in the state under test and depois undoes it; both return whether
        // the server obeyed.
        std::function<bool()> antes, depois;
        TResultadoImpressao esperado;
        const char* erro;
    };
    const QString fila = QStringLiteral("Termica80");
    // The refused cases come first because they check that the output file does not exist, and the
    // ready one creates it. "recusando" expects the same text as "parada".
    const TCaso casos[] = {
        {"parada", "Termica80", [&] { return cups.Parar(fila); }, [&] { return cups.Retomar(fila); },
         TResultadoImpressao::riIndisponivel, "a fila de impressão está parada"},
        {"recusando", "Termica80", [&] { return cups.Recusar(fila); }, [&] { return cups.Aceitar(fila); },
         TResultadoImpressao::riIndisponivel, "a fila de impressão está parada"},
        {"ausente", "OutraTermica", [] { return true; }, [] { return true; }, TResultadoImpressao::riIndisponivel,
         "a fila de impressão não existe neste computador"},
        {"pronta", "Termica80", [] { return true; }, [] { return true; }, TResultadoImpressao::riEnviado, ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.antes()) << cups.Erro().toStdString();
        QString erro;
        EXPECT_EQ(ImprimirNaFila(QString::fromLatin1(c.fila), trabalho, QStringLiteral("Recibo"), {{"print-scaling", "none"}}, erro),
                  c.esperado);
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        ASSERT_TRUE(c.depois()) << cups.Erro().toStdString();
        if (c.esperado != TResultadoImpressao::riEnviado) {
            EXPECT_FALSE(QFile::exists(rolo)) << "nada chegou a impressora";
            continue;
        }
        // Sending only hands the job over and the printing happens later, so the output file is
        // polled every 50 ms for up to 20 seconds.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(rolo) && t.elapsed() < 20000) QThread::msleep(50);
        QFile f(rolo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "o trabalho nao chegou a impressora";
        EXPECT_EQ(f.readAll(), bytes);
    }
}

// Port names kept from the Windows register and bare device names are the
// computer's devices: a receipt sent to "COM2" never becomes a file named
// COM2 in the working folder, reported as printed.
TEST(Impressao, PortaDoWindowsEDispositivoSemPastaSaoDoDev) {
    // COM numbers start at 1 and the devices at 0, so "COM10:" is ttyS9; case and the final colon
    // do not matter. Names that merely resemble a port, such as "COMPRAS" and "COM0", come back
    // unchanged.
    const struct {
        const char* porta;
        const char* caminho;
    } casos[] = {
        {"COM1", "/dev/ttyS0"},   {"com2", "/dev/ttyS1"},   {"COM10:", "/dev/ttyS9"},  {"LPT1", "/dev/lp0"},
        {"ttyUSB0", "/dev/ttyUSB0"}, {"lp0", "/dev/lp0"},   {"usb/lp1", "/dev/usb/lp1"}, {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/tmp/Cupom.TXT", "/tmp/Cupom.TXT"}, {"COMPRAS", "COMPRAS"}, {"COM0", "COM0"},
    };
    for (const auto& c : casos) EXPECT_EQ(CaminhoDaPorta(QString::fromLatin1(c.porta)), QString::fromLatin1(c.caminho)) << c.porta;

    QTemporaryDir dir;
    const QString antes = QDir::currentPath();
    // The working folder becomes an empty one, where a file created by mistake is sure to be
    // noticed.
    QDir::setCurrent(dir.path());
    QString erro;
    const TResultadoImpressao r = EnviarBruto(QStringLiteral("COM99"), "cupom", erro);
    // Put back before the checks and before the temporary folder is removed, so later tests do not
    // run in a folder that is gone.
    QDir::setCurrent(antes);
    EXPECT_EQ(r, TResultadoImpressao::riIndisponivel) << erro.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "o cupom virou um arquivo na pasta de trabalho";
}
