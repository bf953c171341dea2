// The till's server pill while it sells on the local copy: the return
// states, the always-on-copy table and the durations.
#include "pos/ServidorPDV.h"

#include <gtest/gtest.h>

// Checks the text, colour and state of the till's server pill as results of pure functions, with
// no server or clock involved. TextoDeDuracao turns seconds into short text, which the captions
// and hints embed. PilulaNaCopia covers the way back from the local copy, PilulaSempreNaCopia the
// till that stays on it, fed with a TSubidaDaCopia that describes the upload.
TEST(PilulaServidorPDV, DuracoesEmSegundosMinutosEHoras) {
    // Durations are cut to whole units, never rounded up: 3599 s is 59 min and 7300 s is 2 h.
    const std::pair<qint64, const char*> casos[] = {{0, "0 s"}, {59, "59 s"}, {60, "1 min"}, {3599, "59 min"}, {3600, "1 h"}, {7300, "2 h"}};
    for (auto [segundos, texto] : casos) EXPECT_EQ(TextoDeDuracao(segundos), QString::fromUtf8(texto)) << segundos;
}

TEST(PilulaServidorPDV, NaCopiaAVoltaSoLiberaSemFilaDepoisDoMinuto) {
    // The return opens only in state 3 with an empty queue: 30 seconds still to wait keep it shut
    // in the second row, 3 records still to upload in the third.
    struct Caso {
        int estado, faltam, fila;
        const char* legenda;
        bool liberada;
    } casos[] = {
        {0, 0, 0, "Vendendo sem o servidor", false},
        {1, 30, 0, "Servidor de volta · volta em 30 s", false},
        {3, 0, 3, "Servidor de volta · 3 por subir", false},
        {3, 0, 0, "Servidor de volta · clique para voltar", true},
    };
    for (const Caso& c : casos) {
        const TPilulaServidorPDV p = PilulaNaCopia(c.estado, c.faltam, c.fila, QStringLiteral("Recusou a conexão."));
        EXPECT_EQ(p.Legenda, QString::fromUtf8(c.legenda));
        EXPECT_EQ(p.VoltaLiberada, c.liberada) << c.legenda;
    }
    EXPECT_EQ(PilulaNaCopia(0, 0, 0, QStringLiteral("Recusou a conexão.")).Dica,
              QString::fromUtf8("O caixa vende pela cópia deste computador.\r\nRecusou a conexão."));
}

TEST(PilulaServidorPDV, SempreNaCopiaOPrimeiroEstadoQueValeDecide) {
    // The error text is set in each case, including "em dia", so its mere presence must not change
    // the state.
    auto subida = [](bool responde, int fila, int paradas, bool pulso, int emDia, int visto, int parado) {
        TSubidaDaCopia s;
        s.Responde = responde;
        s.Fila = fila;
        s.Paradas = paradas;
        s.TemPulso = pulso;
        s.EmDiaHaS = emDia;
        s.VistoHaS = visto;
        s.SegundosParado = parado;
        s.ErroCabeca = QStringLiteral("violacao de chave");
        return s;
    };
    // The rows sit on the limits: a queue stopped for 120 s is still sending and 121 s is a
    // failure; 121 s without receiving is red and 11 s only late. A stopped record wins over 500 s
    // without receiving, and without a pulse those 500 s are ignored.
    struct Caso {
        TSubidaDaCopia s;
        const char* estado;
        quint32 cor;
        const char* legenda;
    } casos[] = {
        {subida(true, 2, 0, true, 5, 3, 121), "nao envia", 0xDC3545, "Não consegue enviar ao servidor"},
        {subida(true, 2, 0, true, 5, 3, 120), "enviando", 0x0B7CA8, "Enviando ao servidor"},
        {subida(true, 0, 0, true, 121, 3, 0), "sem receber", 0xDC3545, "Sem receber o servidor há 2 min"},
        {subida(true, 0, 0, true, 11, 3, 0), "atrasado", 0xB98900, "Recebendo com atraso · 11 s"},
        {subida(true, 0, 0, false, 500, -1, 0), "em dia", 0x198754, "Servidor em dia"},
        {subida(true, 0, 1, true, 500, 3, 0), "gerente", 0xDC3545, "Envio esperando o gerente"},
        {subida(false, 4, 0, true, 120, 3, 0), "sem servidor", 0xB98900, "Sem servidor · vendendo normal"},
        {subida(false, 4, 0, true, 3600, 3, 0), "sem servidor ha mais de 2 min", 0xDC3545, "Sem servidor há 1 h · vendendo normal"},
    };
    for (const Caso& c : casos) {
        const TPilulaServidorPDV p = PilulaSempreNaCopia(c.s, QStringLiteral("Sem resposta."));
        EXPECT_EQ(p.Estado, QString::fromUtf8(c.estado));
        EXPECT_EQ(p.Cor, c.cor) << c.estado;
        EXPECT_EQ(p.Legenda, QString::fromUtf8(c.legenda));
        // A till that always works on its copy has nowhere to return to, so no state releases the
        // click.
        EXPECT_FALSE(p.VoltaLiberada);
    }
}

TEST(PilulaServidorPDV, DicaDoEnvioParadoNomeiaOSincronizadorCaladoOuOErro) {
    TSubidaDaCopia s;
    s.Responde = true;
    s.Fila = 2;
    s.SegundosParado = 180;
    s.TemPulso = true;
    s.VistoHaS = 5;
    // Longer than the hint allows: 200 of the 300 characters are expected.
    s.ErroCabeca = QString(300, QLatin1Char('x'));
    const QString inicio =
        QString::fromUtf8("2 gravação(ões) deste caixa não sobem há 3 min. A venda segue normal, mas o servidor ainda não as tem: avise o suporte.");
    EXPECT_EQ(PilulaSempreNaCopia(s, {}).Dica, inicio + QStringLiteral("\r\nErro: ") + QString(200, QLatin1Char('x')));
    // One value past the minute makes the synchroniser count as silent, and the hint then names it
    // instead of the record's error.
    s.VistoHaS = 61;
    EXPECT_TRUE(SincronizadorCalado(s));
    EXPECT_EQ(PilulaSempreNaCopia(s, {}).Dica,
              inicio + QString::fromUtf8("\r\nO Sincronizador deste computador não responde: feche e abra o sistema."));
    // The 61 seconds stay set, so the pulse flag alone changes the answer.
    s.TemPulso = false;
    EXPECT_FALSE(SincronizadorCalado(s)) << "sem pulso nao ha o que calar";
}
