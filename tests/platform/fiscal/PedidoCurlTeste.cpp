// A request that never reaches its service tells the operator why in
// Portuguese: the transfer library's own English text never reaches a screen.
#include "platform/net/PedidoHttp.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {
// A loopback port on which nobody listens.
int PortaFechada() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int porta = s.serverPort();
    s.close();
    return porta;
}
}  // namespace

TEST(PedidoCurl, FalhaDeRedeDitaEmPortugues) {
    const struct {
        QString url, motivo;
    } casos[] = {
        {QStringLiteral("https://127.0.0.1:%1/x").arg(PortaFechada()), QStringLiteral("não foi possível conectar ao servidor")},
        {QStringLiteral("https://servidor-que-nao-existe.invalid/x"), QStringLiteral("o endereço do servidor não foi encontrado")},
    };
    for (const auto& c : casos) {
        TPedidoHttp p;
        p.Url = QUrl(c.url);
        p.EsperaConexaoMs = 5000;
        const TRespostaHttp r = ExecutarPedidoCurl(p);
        EXPECT_FALSE(r.Respondeu()) << c.url.toStdString();
        EXPECT_TRUE(r.ErroDeRede.startsWith(c.motivo)) << r.ErroDeRede.toStdString();
        for (const char* ingles : {"Couldn", "connect to", "resolve", "server"})
            EXPECT_FALSE(r.ErroDeRede.contains(QLatin1String(ingles))) << r.ErroDeRede.toStdString();
    }
}
