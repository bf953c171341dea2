// The server and internet items follow the server watch, and the offers
// around an outage ask when due, once, and keep quiet after a refusal.
#include "core/watch/NucleoSentinela.h"
#include "platform/base/Relogio.h"
#include "support/Ambiente.h"
#include "core/dialogs/Dialogo.h"
#include "app/mainwindow/IndicadoresServidor.h"
#include "ui/shell/BarraStatus.h"

namespace {
TGanchosCopia Modo(bool naCopia, const char* papel, bool sempre = false) {
    TGanchosCopia g;
    g.NaCopia = [naCopia] { return naCopia; };
    g.PapelDaCopia = [papel] { return QString::fromLatin1(papel); };
    g.SempreNaCopia = [sempre] { return sempre; };
    return g;
}

TLeituraServidor Leitura(TEstadoServidor e) {
    TLeituraServidor l;
    l.Estado = e;
    l.Desde = QDateTime(QDate(2026, 3, 10), QTime(8, 55));
    l.LatenciaMs = 12;
    return l;
}

class IndicadoresTeste : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            perguntas << p.titulo;
            TRespostaDialogo r;
            r.botao = respostas.isEmpty() ? -1 : respostas.takeFirst();
            return r;
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        DefinirNucleoSentinela(nullptr);
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    // Oferta over a watch that reads `estado`.
    std::unique_ptr<TOfertasCopia> Ofertas(TGanchosCopia g) {
        auto o = std::make_unique<TOfertasCopia>(std::move(g));
        o->LerServidor = [this] { return Leitura(estado); };
        o->SemResposta = [] { return false; };
        o->JanelaLivre = [this] { return livre; };
        return o;
    }
    static void Andar(TOfertasCopia& o, int64_t ms) {
        Relogio::Avancar(ms);
        o.Pulsar();
    }
    TEstadoServidor estado = TEstadoServidor::esSemServidor;
    bool livre = true;
    QStringList perguntas;
    QList<int> respostas;
};
}  // namespace

TEST_F(IndicadoresTeste, IndicadorSegueOsEstadosDaSentinela) {
    auto nucleo = std::make_shared<TNucleoSentinela>();
    nucleo->leitura = Leitura(TEstadoServidor::esConectado);
    DefinirNucleoSentinela(nucleo);
    TBarraStatus barra;
    barra.Adicionar(QStringLiteral("servidor"), QStringLiteral("Servidor"), lsDireita, 1);
    TOfertasCopia ofertas(Modo(false, "Q"));
    TIndicadorServidor ind(&barra, &ofertas, Modo(false, "Q"));
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Texto, QStringLiteral("Servidor conectado"));
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Ponto, 0x198754u);

    {
        std::lock_guard<std::mutex> t(nucleo->trava);
        nucleo->leitura = Leitura(TEstadoServidor::esSemServidor);
    }
    TSentinelaConexao::Tique();
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Texto, QStringLiteral("Sem servidor desde 08:55"));
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Ponto, 0xDC3545u);
    // The outage armed the copy offer of this query-role computer.
    EXPECT_TRUE(ofertas.OfertaArmada());

    {
        std::lock_guard<std::mutex> t(nucleo->trava);
        nucleo->leitura = Leitura(TEstadoServidor::esLento);
    }
    TSentinelaConexao::Tique();
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Texto, QStringLiteral("Servidor lento"));
    EXPECT_EQ(barra.Item(QStringLiteral("servidor"))->Ponto, 0xB98900u);
}

TEST_F(IndicadoresTeste, AparenciaDoServidorPorModo) {
    struct Caso {
        const char* nome;
        TEstadoServidor estado;
        TModoCopia modo;
        QString texto;
        bool dicaPdv;
    } casos[] = {
        {"servidor", TEstadoServidor::esConectado, TModoCopia::Servidor, QStringLiteral("Servidor conectado"), false},
        {"caixa na copia", TEstadoServidor::esConectado, TModoCopia::CopiaCaixa, QStringLiteral("Servidor no ar · vendendo pela cópia"), true},
        {"consulta", TEstadoServidor::esLento, TModoCopia::CopiaConsulta, QStringLiteral("Servidor lento · consultando pela cópia"), false},
        {"remoto", TEstadoServidor::esConectado, TModoCopia::Remoto, QStringLiteral("Servidor no ar · trabalhando pela cópia"), false},
        {"copia sem endereco", TEstadoServidor::esLocal, TModoCopia::CopiaConsulta, QStringLiteral("Sem o servidor · consultando pela cópia"), false},
        {"servidor desligada", TEstadoServidor::esDesligada, TModoCopia::Servidor, QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TAparenciaStatus a = AparenciaDoServidor(Leitura(c.estado), c.modo);
        EXPECT_EQ(a.Texto, c.texto);
        EXPECT_EQ(a.Dica.contains(QStringLiteral("F1 > Voltar ao servidor")), c.dicaPdv);
    }
    EXPECT_TRUE(AparenciaDoServidor(Leitura(TEstadoServidor::esLocal), TModoCopia::Remoto)
                    .Dica.contains(QStringLiteral("não tem como conferir se o servidor voltou")));
    EXPECT_TRUE(AparenciaDoServidor(Leitura(TEstadoServidor::esConectado), TModoCopia::Remoto)
                    .Dica.contains(QStringLiteral("Acesso > Abrir pelo servidor.")));
    EXPECT_EQ(AparenciaDaInternet(false).Texto, QStringLiteral("Internet OFF"));
    EXPECT_EQ(AparenciaDaInternet(true).Ponto, 0x198754u);
}

TEST_F(IndicadoresTeste, CaixaNoServidorNaoRecebeOfertaDaCopia) {
    auto o = Ofertas(Modo(false, "C"));
    o->ReagirAoServidor(Leitura(TEstadoServidor::esSemServidor));
    EXPECT_FALSE(o->OfertaArmada());
    Andar(*o, 60'000);
    EXPECT_TRUE(perguntas.isEmpty());
}

TEST_F(IndicadoresTeste, RecusaDaOfertaSilenciaDezMinutos) {
    int reaberturas = 0;
    TGanchosCopia g = Modo(false, "Q");
    g.PodeAbrirNaCopia = [](QString&) { return true; };
    g.Reabrir = [&reaberturas](bool naCopia) {
        reaberturas += naCopia ? 1 : 100;
        return true;
    };
    auto o = Ofertas(g);
    o->ReagirAoServidor(Leitura(TEstadoServidor::esSemServidor));
    Andar(*o, 999);
    EXPECT_TRUE(perguntas.isEmpty());
    respostas = {0};  // "Esperar o servidor"
    Andar(*o, 1);
    ASSERT_EQ(perguntas, QStringList{QStringLiteral("Sem o servidor")});
    for (int i = 0; i < 599; ++i) Andar(*o, 1'000);
    EXPECT_EQ(perguntas.size(), 1);
    respostas = {1};  // "Seguir pela cópia"
    Andar(*o, 1'000);
    EXPECT_EQ(perguntas.size(), 2);
    EXPECT_EQ(reaberturas, 1);
}

// Opening on the copy waits with the windows painted: the watch's readings and
// the pulse go on inside that wait, and the accepted offer is never asked again.
TEST_F(IndicadoresTeste, OfertaAceitaNaoPerguntaDeNovoDuranteAEspera) {
    int reaberturas = 0;
    TOfertasCopia* oferta = nullptr;
    TGanchosCopia g = Modo(false, "Q");
    g.PodeAbrirNaCopia = [&](QString&) {
        for (int i = 0; i < 5; ++i) {
            oferta->ReagirAoServidor(Leitura(TEstadoServidor::esSemServidor));
            Andar(*oferta, 1'000);
        }
        return true;
    };
    g.Reabrir = [&](bool) {
        ++reaberturas;
        return true;
    };
    auto o = Ofertas(g);
    oferta = o.get();
    respostas = {1, 1, 1, 1, 1, 1};  // "Seguir pela cópia" to every question
    o->ReagirAoServidor(Leitura(TEstadoServidor::esSemServidor));
    Andar(*o, 1'000);
    EXPECT_EQ(perguntas.size(), 1);
    EXPECT_EQ(reaberturas, 1);
}

TEST_F(IndicadoresTeste, OfertaEsperaAJanelaModalFechar) {
    auto o = Ofertas(Modo(false, "Q"));
    livre = false;
    o->OferecerCopia();
    for (int i = 0; i < 5; ++i) Andar(*o, 1'000);
    EXPECT_TRUE(perguntas.isEmpty());
    livre = true;
    Andar(*o, 1'000);
    EXPECT_EQ(perguntas.size(), 1);
}

TEST_F(IndicadoresTeste, ServidorDeVoltaDesarmaAOferta) {
    auto o = Ofertas(Modo(false, "Q"));
    o->ReagirAoServidor(Leitura(TEstadoServidor::esSemServidor));
    EXPECT_TRUE(o->OfertaArmada());
    o->ReagirAoServidor(Leitura(TEstadoServidor::esConectado));
    EXPECT_FALSE(o->OfertaArmada());
    // Back before the question: the timer stops by itself.
    o->OferecerCopia();
    estado = TEstadoServidor::esConectado;
    Andar(*o, 1'000);
    EXPECT_FALSE(o->OfertaArmada());
    EXPECT_TRUE(perguntas.isEmpty());
}

TEST_F(IndicadoresTeste, VoltaSoQuandoNadaEsperaParaSubirERecusaSilencia) {
    bool pode = false;
    bool pedida = false;
    TGanchosCopia g = Modo(true, "C");
    g.PodeVoltarAoServidor = [&pode] { return pode; };
    g.PedirVoltaAoServidor = [&pedida] { pedida = true; };
    auto o = Ofertas(g);
    ASSERT_TRUE(o->VoltaArmada());
    Andar(*o, 15'000);
    EXPECT_TRUE(perguntas.isEmpty());
    pode = true;
    respostas = {0};  // "Continuar na cópia"
    Andar(*o, 15'000);
    ASSERT_EQ(perguntas, QStringList{QStringLiteral("O servidor voltou")});
    for (int i = 0; i < 39; ++i) Andar(*o, 15'000);
    EXPECT_EQ(perguntas.size(), 1);
    respostas = {1};  // "Abrir pelo servidor"
    Andar(*o, 15'000);
    EXPECT_TRUE(pedida);
    // The default restart hook cannot restart: the operator is told and the run goes on.
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("O servidor voltou"), QStringLiteral("O servidor voltou"),
                                      QStringLiteral("O servidor voltou")}));
    EXPECT_TRUE(o->VoltaArmada());
}

TEST_F(IndicadoresTeste, RemotoNaoTemOfertaDeVolta) {
    auto o = Ofertas(Modo(true, "Q", true));
    EXPECT_FALSE(o->VoltaArmada());
    auto semCopia = Ofertas(TGanchosCopia{});
    EXPECT_FALSE(semCopia->VoltaArmada());
}

TEST_F(IndicadoresTeste, AbrirPeloServidorPerguntaEAvisaQuandoNaoReabre) {
    bool limpou = false;
    int reaberturas = 0;
    TGanchosCopia g = Modo(true, "Q", true);
    g.LimparAvisoDeQueda = [&limpou] { limpou = true; };
    g.ReabrirPeloServidor = [&reaberturas](QString& mensagem) {
        ++reaberturas;
        mensagem = QStringLiteral("O servidor não respondeu.");
        return false;
    };
    auto o = Ofertas(g);
    respostas = {0};  // "Continuar na cópia"
    o->AbrirPeloServidorClick();
    EXPECT_EQ(reaberturas, 0);
    EXPECT_FALSE(limpou);
    respostas = {1, 0};  // "Abrir pelo servidor", then the warning
    o->AbrirPeloServidorClick();
    EXPECT_TRUE(limpou);
    EXPECT_EQ(reaberturas, 1);
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Abrir pelo servidor"), QStringLiteral("Abrir pelo servidor"),
                                      QStringLiteral("Abrir pelo servidor")}));
}
