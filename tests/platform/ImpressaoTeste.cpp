// Printing without a dialog: raw bytes to a file and to a printer's TCP port
// on loopback, a port nobody answers, and a queue this computer lacks.
#include "platform/os/Impressao.h"
#include "support/Ambiente.h"

#include <QFile>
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
    QByteArray recebido;
    std::thread t;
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
            for (ssize_t n; (n = read(c, buf, sizeof buf)) > 0;) recebido.append(buf, n);
            close(c);
        });
    }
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
    EXPECT_FALSE(EhDestinoDeRede("host:99999", host, porta));
}

TEST(Impressao, BrutoChegaAPortaDaImpressoraEAoArquivo) {
    QString erro;
    {
        TPortaCrua impressora;
        EXPECT_EQ(EnviarBruto(QStringLiteral("127.0.0.1:%1").arg(impressora.porta), QByteArray("\x1B\x40ola\n", 6), erro),
                  TResultadoImpressao::riEnviado)
            << erro.toStdString();
        impressora.t.join();
        EXPECT_EQ(impressora.recebido, QByteArray("\x1B\x40ola\n", 6));
    }
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("termica.bin");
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
        shutdown(livre.s, SHUT_RDWR);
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
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(EnviarBruto("/pasta/que/nao/existe/lp0", "x", erro), TResultadoImpressao::riIndisponivel);
    EXPECT_EQ(ImprimirNaFila("FILA_QUE_NAO_EXISTE_AQUI", "/dev/null", "teste", {}, erro), TResultadoImpressao::riIndisponivel);
}
