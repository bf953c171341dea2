// The WhatsApp hand-off: numbers, the number dialog, queueing on a migrated
// database, and Falador found and started as a real process in the program folder.
#include "core/DadosDeTeste.h"
#include "platform/base/PastaDoPrograma.h"
#include "ui/Roteiro.h"
#include "ui/reports/WhatsApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
TEST(WhatsAppFone, NormalizacaoPorTamanhoEPrefixo) {
    struct Caso { const char* fone; const char* chat; };
    const Caso casos[] = {
        {"(48) 99999-8888", "5548999998888@c.us"},     // mobile, 11 digits
        {"48 3222-1111", "554832221111@c.us"},         // landline, 10 digits
        {"+55 (48) 3222-1111", "554832221111@c.us"},   // 12 digits with 55
        {"5548999998888", "5548999998888@c.us"},       // 13 digits with 55, as typed
        {"0800 123 4567", "5508001234567@c.us"},       // toll-free, 11 digits
        {"5532221111", "555532221111@c.us"},           // 10 digits whose area code is 55
        {"99999-8888", ""},                             // no area code
        {"", ""},
        {"4448999998888", ""},                          // 13 digits not starting with 55
        {"55489999988881", ""},                         // 14 digits
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(TWhatsApp::NormalizarFone(QString::fromUtf8(k.fone)), QString::fromUtf8(k.chat)) << k.fone;
        EXPECT_EQ(TWhatsApp::FoneValido(QString::fromUtf8(k.fone)), *k.chat != 0) << k.fone;
    }
}

TEST(WhatsAppFone, SugestaoDoDialogo) {
    EXPECT_EQ(TWhatsApp::SugestaoDoNumero(QStringLiteral("+55 (48) 99999-8888")), QStringLiteral("48999998888"));
    EXPECT_EQ(TWhatsApp::SugestaoDoNumero(QStringLiteral("554832221111")), QStringLiteral("4832221111"));
    EXPECT_EQ(TWhatsApp::SugestaoDoNumero(QStringLiteral("5532221111")), QStringLiteral("5532221111"));
    EXPECT_EQ(TWhatsApp::SugestaoDoNumero(QStringLiteral("(48) 3222-1111")), QStringLiteral("4832221111"));
}

class WhatsApp : public TesteComDados {
protected:
    void TearDown() override {
        if (falador.state() != QProcess::NotRunning) {
            falador.kill();
            falador.waitForFinished();
        }
        TesteComDados::TearDown();
    }
    // A stand-in Falador: a copy of an executable at Falador/Falador.
    QString InstalarFalador(const QString& origem) {
        const QString destino = TWhatsApp::CaminhoServidor();
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(origem, destino));
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return destino;
    }
    void RodarFalador() {
        falador.start(InstalarFalador(QStringLiteral("/bin/sleep")), {QStringLiteral("300")});
        ASSERT_TRUE(falador.waitForStarted());
    }
    int Linhas() { return Valor(QStringLiteral("select count(*) from MENSAGEM_ZAP")).toInt(); }
    TWhatsResultado EnviarPadrao(const QString& fone, const QString& msg = QStringLiteral("Seu pedido chegou")) {
        return TWhatsApp::Enviar(fone, msg, QString(), QStringLiteral("RELATORIO"), QStringLiteral("Maria"),
                                 QStringLiteral("Loja Centro"));
    }
    QProcess falador;
};

TEST_F(WhatsApp, ServidorAtivoPeloExecutavelDaPasta) {
    EXPECT_FALSE(TWhatsApp::ServidorAtivo());
    // A process of the same program outside Falador/ does not count.
    QDir().mkpath(NaPasta(QStringLiteral("Outro")));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), NaPasta(QStringLiteral("Outro/Falador"))));
    QFile(NaPasta(QStringLiteral("Outro/Falador"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QProcess outro;
    outro.start(NaPasta(QStringLiteral("Outro/Falador")), {QStringLiteral("300")});
    ASSERT_TRUE(outro.waitForStarted());
    EXPECT_FALSE(TWhatsApp::ServidorAtivo());
    outro.kill();
    outro.waitForFinished();

    RodarFalador();
    EXPECT_TRUE(TWhatsApp::ServidorAtivo());
    falador.kill();
    falador.waitForFinished();
    EXPECT_FALSE(TWhatsApp::ServidorAtivo());
}

TEST_F(WhatsApp, IniciaSemShellNaPastaDoFalador) {
    // A program folder whose name a shell would run.
    const QString pasta = NaPasta(QStringLiteral("loja $(touch invadido); echo x"));
    QDir().mkpath(pasta);
    PastaDoPrograma::Definir(pasta);
    const QString programa = TWhatsApp::CaminhoServidor();
    QDir().mkpath(QFileInfo(programa).absolutePath());
    GravarTexto(programa, QStringLiteral("#!/bin/sh\nd=$(dirname \"$0\")\n{ pwd; echo \"$#\"; } > \"$d/iniciado.tmp\"\n"
                                         "mv \"$d/iniciado.tmp\" \"$d/iniciado\"\n"));
    QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Roteiro roteiro;
    EXPECT_TRUE(TWhatsApp::GarantirServidor());
    EXPECT_TRUE(roteiro.pedidos.isEmpty());
    // Falador runs detached: wait for the file it writes when it starts.
    const QString marca = QFileInfo(programa).absolutePath() + QStringLiteral("/iniciado");
    QElapsedTimer limite;
    limite.start();
    while (!QFile::exists(marca) && limite.elapsed() < 20000) QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marca));
    const QStringList linhas = LerTexto(marca).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(QFileInfo(linhas[0]).canonicalFilePath(), QFileInfo(QFileInfo(programa).absolutePath()).canonicalFilePath());
    EXPECT_EQ(linhas[1], QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("invadido")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("invadido")));
}

TEST_F(WhatsApp, SemFaladorAvisaEAMensagemFicaNaFila) {
    Roteiro roteiro;
    roteiro.Responde(1, QStringLiteral("(48) 99999-8888")).Responde(0);
    EXPECT_TRUE(TWhatsApp::PerguntarEEnviar(QStringLiteral("Relatório"), QString(), QStringLiteral("Segue o relatório"),
                                            QString(), QStringLiteral("RELATORIO"), QStringLiteral("  Maria  "),
                                            QStringLiteral("Loja Centro")));
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[0].linhaGuia, QStringLiteral("Maria"));
    EXPECT_EQ(roteiro.pedidos[1].titulo, QStringLiteral("WhatsApp"));
    EXPECT_EQ(roteiro.pedidos[1].tipo, TTipoDialogo::tdAviso);
    EXPECT_EQ(roteiro.pedidos[1].mensagem,
              QStringLiteral("O Falador não foi encontrado nesta instalação.\n\nEsperado em:\n") +
                  TWhatsApp::CaminhoServidor() + QStringLiteral("\n\nAs mensagens ficam na fila até ele ser instalado."));
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(Texto(QStringLiteral("select FONE from MENSAGEM_ZAP")), QStringLiteral("5548999998888@c.us"));
    EXPECT_EQ(Texto(QStringLiteral("select ORIGEM from MENSAGEM_ZAP")), QStringLiteral("RELATORIO"));
}

TEST_F(WhatsApp, CancelarONumeroNaoEnfileiraNemMostra) {
    Roteiro roteiro;
    roteiro.Responde(-1);
    EXPECT_FALSE(TWhatsApp::PerguntarEEnviar(QStringLiteral("Relatório"), QStringLiteral("5548999998888"),
                                             QStringLiteral("Oi"), QString(), QStringLiteral("RELATORIO"),
                                             QStringLiteral("Maria"), QStringLiteral("Loja")));
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    const TPedidoDialogo& p = roteiro.pedidos[0];
    EXPECT_EQ(p.pergunta, QStringLiteral("WhatsApp do cliente"));
    EXPECT_EQ(p.textoInicial, QStringLiteral("48999998888"));
    EXPECT_EQ(p.tamanhoMaximo, 13);
    EXPECT_TRUE(p.soDigitos);
    EXPECT_TRUE(p.botoes.contains(LegendaDeConfirmacao(QStringLiteral("Enviar"))));
    ASSERT_EQ(roteiro.estadosIniciais.size(), 1);
    EXPECT_EQ(roteiro.estadosIniciais[0].Texto, QStringLiteral("Falador fechado - entra na fila e sai quando abrir."));
    EXPECT_EQ(Linhas(), 0);
}

TEST_F(WhatsApp, ResultadoPeloFaladorEPelaCopia) {
    EXPECT_EQ(EnviarPadrao(QStringLiteral("99999-8888")), TWhatsResultado::wrNumeroInvalido);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(EnviarPadrao(QStringLiteral("+55 48 3222-1111")), TWhatsResultado::wrEnfileiradaSemServidor);
    EXPECT_EQ(TWhatsApp::DescreverResultado(TWhatsResultado::wrEnfileiradaSemServidor),
              QStringLiteral("Mensagem gravada na fila, mas o Falador não está aberto.\nEla será enviada assim que ele for iniciado."));
    RodarFalador();
    EXPECT_EQ(EnviarPadrao(QStringLiteral("0800 123 4567")), TWhatsResultado::wrEnfileirada);
    // On the local copy the queue waits for the server even with Falador open.
    dados->ParametrosDoServidor = QStringLiteral("Database=servidor:/dados/LOJA.FDB");
    EXPECT_EQ(EnviarPadrao(QStringLiteral("48999998888")), TWhatsResultado::wrEnfileiradaSemServidor);
    EXPECT_EQ(TWhatsApp::DescreverResultado(TWhatsResultado::wrEnfileiradaSemServidor),
              QStringLiteral("Mensagem gravada na fila: ela sai quando o servidor voltar."));
    auto outra = banco->Conectar();
    TConsulta q(*outra, QStringLiteral("select FONE, NOME, EMPRESA, MENSAGEM_PADRAO from MENSAGEM_ZAP order by CODIGO"));
    q.Abrir();
    ASSERT_EQ(q.Linhas(), 3);
    EXPECT_EQ(q.Campo("FONE").ComoTexto(), QStringLiteral("554832221111@c.us"));
    EXPECT_EQ(q.Campo("NOME").ComoTexto(), QStringLiteral("Maria"));
    EXPECT_EQ(q.Campo("EMPRESA").ComoTexto(), QStringLiteral("Loja Centro"));
    EXPECT_EQ(q.Campo("MENSAGEM_PADRAO").ComoTexto(), QString());
    q.Proximo();
    EXPECT_EQ(q.Campo("FONE").ComoTexto(), QStringLiteral("5508001234567@c.us"));
}

TEST_F(WhatsApp, FalhaNaGravacaoDizOMotivo) {
    Roteiro roteiro;
    roteiro.Responde(1, QStringLiteral("48999998888"));
    InstalarFalador(QStringLiteral("/bin/true"));
    EXPECT_FALSE(TWhatsApp::PerguntarEEnviar(QStringLiteral("Cobrança"), QString(), QString(301, u'x'), QString(),
                                             QStringLiteral("CRECEBER"), QStringLiteral("Maria"), QStringLiteral("Loja")));
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[1].titulo, QStringLiteral("Cobrança"));
    EXPECT_TRUE(roteiro.pedidos[1].mensagem.startsWith(
        QStringLiteral("Não foi possível gravar a mensagem na fila.\n\nMotivo: ")))
        << roteiro.pedidos[1].mensagem.toStdString();
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(TWhatsApp::DescreverResultado(TWhatsResultado::wrNumeroInvalido),
              QStringLiteral("Número inválido. Informe DDD + número (ex.: 48999998888)."));
}

TEST_F(WhatsApp, LinhaDeEstadoDoNumero) {
    struct Caso { const char* texto; const char* linha; TTipoDialogo nivel; bool libera; };
    const Caso fechado[] = {
        {"", "Informe o DDD e o número, somente números.", TTipoDialogo::tdInfo, false},
        {"4899", "Número incompleto - ex.: 48999998888", TTipoDialogo::tdAviso, false},
        {"48999998888", "Falador fechado - entra na fila e sai quando abrir.", TTipoDialogo::tdAviso, true},
    };
    for (const Caso& k : fechado) {
        TEstadoCampo e;
        TWhatsApp::AvaliarNumero(QString::fromUtf8(k.texto), e);
        EXPECT_EQ(e.Texto, QString::fromUtf8(k.linha)) << k.texto;
        EXPECT_EQ(e.Nivel, k.nivel) << k.texto;
        EXPECT_EQ(e.Libera, k.libera) << k.texto;
    }
    RodarFalador();
    TEstadoCampo e;
    TWhatsApp::AvaliarNumero(QStringLiteral("4832221111"), e);
    EXPECT_EQ(e.Texto, QStringLiteral("Falador conectado - a mensagem sai em instantes."));
    EXPECT_EQ(e.Nivel, TTipoDialogo::tdSucesso);
    dados->ParametrosDoServidor = QStringLiteral("Database=servidor:/dados/LOJA.FDB");
    TWhatsApp::AvaliarNumero(QStringLiteral("4832221111"), e);
    EXPECT_EQ(e.Texto, QStringLiteral("Sem o servidor - entra na fila e sai quando ele voltar."));
    EXPECT_EQ(e.Nivel, TTipoDialogo::tdAviso);
    EXPECT_TRUE(e.Libera);
}

TEST_F(WhatsApp, ImprimirOuEnviar) {
    Roteiro roteiro;
    roteiro.Responde(0).Responde(1).Responde(2).Responde(-1);
    EXPECT_EQ(TWhatsApp::PerguntarDestino(QStringLiteral("Venda"), QStringLiteral("Como sai o comprovante?")),
              TDestinoDocumento::ddImprimir);
    EXPECT_EQ(TWhatsApp::PerguntarDestino(QStringLiteral("Venda"), QString()), TDestinoDocumento::ddWhatsApp);
    EXPECT_EQ(TWhatsApp::PerguntarDestino(QStringLiteral("Venda"), QString()), TDestinoDocumento::ddCancelar);
    EXPECT_EQ(TWhatsApp::PerguntarDestino(QStringLiteral("Venda"), QString()), TDestinoDocumento::ddCancelar);
    const TPedidoDialogo& p = roteiro.pedidos[0];
    EXPECT_EQ(p.botoes, QStringList({"Imprimir", "Enviar pelo Falador", "Cancelar"}));
    EXPECT_EQ(p.padrao, 0);
    EXPECT_EQ(p.nota, QStringLiteral("Imprimir sai na impressora do caixa, como de costume; o Falador manda o "
                                     "documento em PDF para o WhatsApp do cliente."));
}
}  // namespace
