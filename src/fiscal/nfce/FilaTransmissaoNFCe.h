#pragma once
// The retransmission queue of the NFC-e: each scan walks the current
// company's notes written but not authorised (situations G, R and O, still
// open), spaces each note's attempts by a back-off on its attempt count and
// hands the due ones to the callback; then runs the end-of-scan hook. The
// main window's timer drives the scans (every 5 minutes). Queue rows go to
// LOG_NFCE with the terminal mark "FILA", each in a transaction of its own.
#include "fiscal/nfce/LogNFCe.h"

#include <QDateTime>
#include <functional>

class TConexao;

class TFilaTransmissaoNFCe {
public:
    // True when the note ended authorised.
    using TCallbackRetransmissao = std::function<bool(int AFkVenda, int AFkNfceMaster)>;

    TFilaTransmissaoNFCe(TConexao& AConexao, int empresa, TCallbackRetransmissao ACallback);
    // Minutes a note waits after its last attempt, by its attempt count.
    static int Espera(int tentativas);
    // Whether a note is due now: never tried, or its back-off has passed (whole minutes).
    static bool Vencida(int tentativas, const QDateTime& ultima, const QDateTime& agora);

    void ProcessarAgora();
    bool Processando() const { return m_processando; }
    std::function<void()> AoFimDoTick;

private:
    void Registrar(const QString& evento, const QString& texto, int fkNfce = 0, int fkVenda = 0);
    bool Ligada();

    TConexao& m_conexao;
    int m_empresa;
    TCallbackRetransmissao m_callback;
    TLogNFCe m_log;
    bool m_processando = false;
};
