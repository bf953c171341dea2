/*
 * Turns plain state values into the pill's word, colour, caption and hint, reading no clock,
 * database or screen, so equal input gives equal text. PilulaNaCopia starts from a return state
 * number, while PilulaSempreNaCopia weighs queue counts and ages in seconds. In the latter the
 * first branch that matches wins, so the order of its tests ranks the problems.
 */
#include "pos/ServidorPDV.h"

namespace {
constexpr quint32 kVermelho = 0xDC3545, kAmarelo = 0xB98900, kVerde = 0x198754, kAzul = 0x0B7CA8;

QString NotaDoSincronizador(const TSubidaDaCopia& s) {
    return SincronizadorCalado(s)
               ? QString::fromUtf8("\r\nO Sincronizador deste computador não responde: feche e abra o sistema.")
               : QString();
}
}

QString TextoDeDuracao(qint64 segundos) {
    // Division drops the remainder: 59 gives "59 s", 119 gives "1 min" and 7199 gives "1 h".
    if (segundos < 60) return QStringLiteral("%1 s").arg(segundos);
    if (segundos < 3600) return QStringLiteral("%1 min").arg(segundos / 60);
    return QStringLiteral("%1 h").arg(segundos / 3600);
}

TPilulaServidorPDV PilulaNaCopia(int estado, int segundosFaltando, int filaVolta, const QString& explicacao) {
    // Must come before VoltaLiberada is worked out: state 3 with 5 writes waiting becomes 2, so
    // the caption says "5 por subir" and the return stays locked.
    if (estado == 3 && filaVolta > 0) estado = 2;
    TPilulaServidorPDV p;
    p.VoltaLiberada = estado == 3;
    p.Cor = estado == 0 ? kAmarelo : kAzul;
    switch (estado) {
    case 1:
        p.Estado = QStringLiteral("volta em breve");
        p.Legenda = QString::fromUtf8("Servidor de volta · volta em %1 s").arg(segundosFaltando);
        break;
    case 2:
        p.Estado = QStringLiteral("por subir");
        p.Legenda = QString::fromUtf8("Servidor de volta · %1 por subir").arg(filaVolta);
        break;
    case 3:
        p.Estado = QStringLiteral("volta liberada");
        p.Legenda = QString::fromUtf8("Servidor de volta · clique para voltar");
        break;
    default:
        p.Estado = QStringLiteral("sem servidor");
        p.Legenda = QStringLiteral("Vendendo sem o servidor");
        // Only this state shows the explanation; returning here keeps the hint about the server
        // answering, set below, from replacing it.
        p.Dica = QString::fromUtf8("O caixa vende pela cópia deste computador.\r\n") + explicacao;
        return p;
    }
    p.Dica = QString::fromUtf8(
        "O caixa vende pela cópia deste computador, e o servidor já responde.\r\nA volta fica liberada quando ele responde sem "
        "falhar por 1 minuto e tudo o que foi vendido sem ele já subiu. O caixa oferece a volta sozinho; também dá pelo F1 > "
        "Voltar ao servidor, ou clicando aqui.");
    return p;
}

// With a pulse, 60 s is still alive and 61 s is silent, and a negative age counts as silent too.
// Without a pulse the answer is false, whatever the age.
bool SincronizadorCalado(const TSubidaDaCopia& s) { return s.TemPulso && (s.VistoHaS < 0 || s.VistoHaS > 60); }

TPilulaServidorPDV PilulaSempreNaCopia(const TSubidaDaCopia& s, const QString& explicacao) {
    TPilulaServidorPDV p;
    if (!s.Responde) {
        p.Estado = QStringLiteral("sem servidor");
        p.Cor = kAmarelo;
        p.Legenda = QString::fromUtf8("Sem servidor · vendendo normal");
        p.Dica = QString::fromUtf8("O caixa vende normalmente: as vendas ficam guardadas neste computador e vão para o servidor "
                                   "sozinhas quando ele voltar.\r\n") +
                 explicacao;
        // The yellow pill filled above turns red past two minutes: 121 s reads "2 min". An age of
        // -1 stays yellow.
        if (s.EmDiaHaS > 120) {
            p.Estado = QStringLiteral("sem servidor ha mais de 2 min");
            p.Cor = kVermelho;
            p.Legenda = QString::fromUtf8("Sem servidor há ") + TextoDeDuracao(s.EmDiaHaS) + QString::fromUtf8(" · vendendo normal");
            p.Dica += QString::fromUtf8("\r\nPreço, estoque e cadastro novos do servidor não chegam a este caixa enquanto isso.");
        }
        return p;
    }
    // Parked writes rule out the two receiving branches and the green one. With 2 parked and 3
    // queued the pill says it is sending; with none queued it waits for the manager.
    const bool nadaParado = s.Paradas == 0;
    // Tested first, so a stuck queue hides a late copy and parked writes. A head that has not
    // moved for 120 s still counts as sending.
    if (s.Fila > 0 && s.SegundosParado >= 121) {
        p.Estado = QStringLiteral("nao envia");
        p.Cor = kVermelho;
        p.Legenda = QString::fromUtf8("Não consegue enviar ao servidor");
        p.Dica = QString::fromUtf8("%1 gravação(ões) deste caixa não sobem há %2. A venda segue normal, mas o servidor ainda não "
                                   "as tem: avise o suporte.")
                     .arg(s.Fila)
                     .arg(TextoDeDuracao(s.SegundosParado));
        // A silent synchronizer takes the place of the queue's error, which is otherwise cut at
        // 200 characters to keep the hint short.
        if (SincronizadorCalado(s))
            p.Dica += NotaDoSincronizador(s);
        else if (!s.ErroCabeca.isEmpty())
            p.Dica += QStringLiteral("\r\nErro: ") + s.ErroCabeca.left(200);
    } else if (nadaParado && s.TemPulso && s.EmDiaHaS > 120) {
        p.Estado = QStringLiteral("sem receber");
        p.Cor = kVermelho;
        p.Legenda = QString::fromUtf8("Sem receber o servidor há ") + TextoDeDuracao(s.EmDiaHaS);
        p.Dica = QString::fromUtf8("Preço, estoque e cadastro novos do servidor não chegam a este caixa. A venda segue normal.") +
                 NotaDoSincronizador(s);
    } else if (nadaParado && s.TemPulso && s.EmDiaHaS > 10) {
        // Covers 11 to 120 seconds: 11 reads "11 s" and 120 reads "2 min", while 10 is not yet
        // late.
        p.Estado = QStringLiteral("atrasado");
        p.Cor = kAmarelo;
        p.Legenda = QString::fromUtf8("Recebendo com atraso · ") + TextoDeDuracao(s.EmDiaHaS);
        p.Dica = QString::fromUtf8("O que muda no servidor (preço, estoque, cadastro) chega a este caixa com atraso. A venda segue "
                                   "normal.");
    } else if (s.Fila == 0 && nadaParado) {
        // Also reached without a pulse, when the age is not looked at: nothing queued and nothing
        // parked is then enough.
        p.Estado = QStringLiteral("em dia");
        p.Cor = kVerde;
        p.Legenda = QStringLiteral("Servidor em dia");
        p.Dica = QString::fromUtf8("Tudo o que este caixa vendeu já está no servidor.");
    } else if (s.Fila > 0) {
        p.Estado = QStringLiteral("enviando");
        p.Cor = kAzul;
        p.Legenda = QStringLiteral("Enviando ao servidor");
        p.Dica = QString::fromUtf8("O que o caixa vendeu está indo para o servidor, por trás. A venda não espera por isso.");
    } else {
        // What is left here has no queue but has parked writes, which is why the hint counts
        // Paradas and not Fila.
        p.Estado = QStringLiteral("gerente");
        p.Cor = kVermelho;
        p.Legenda = QStringLiteral("Envio esperando o gerente");
        p.Dica = QString::fromUtf8("%1 gravação(ões) deste caixa não subiram por conflito com o servidor (mesa, pré-venda ou caixa "
                                   "mexidos em outro computador). O gerente resolve no Quintavera, em Configurações > Painel dos "
                                   "Terminais > Pendências.")
                     .arg(s.Paradas);
    }
    return p;
}
