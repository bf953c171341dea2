#pragma once
// A card-network manager on loopback, as strict as the till needs: it answers
// the start, each payment (approved, refused or left for confirmation), the
// administrative menu, and the confirmation or undo of a transaction; before
// the end of an operation it can show messages, ask a menu or a typed field,
// show a QR code, or tell of an earlier transaction still pending, waiting for
// the till's answers. It runs on its own thread, one JSON object a line.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class TTerminalTefSimulado {
public:
    TTerminalTefSimulado();
    ~TTerminalTefSimulado();
    TTerminalTefSimulado(const TTerminalTefSimulado&) = delete;
    TTerminalTefSimulado& operator=(const TTerminalTefSimulado&) = delete;

    int Porta() const { return m_porta; }
    QString Endereco() const { return QStringLiteral("127.0.0.1:%1").arg(m_porta); }

    enum class TDesfecho { Aprovar, Recusar };
    // The next payment or administrative operation: the events first, then the end.
    void ProximaOperacao(TDesfecho desfecho, const QList<QJsonObject>& eventos = {}, const QJsonObject& extras = {});
    // Refuses the next confirmation or undo.
    void RecusarProximaTerceira() { m_recusarTerceira = true; }
    // Everything received, one line each ("pagar ...", "resposta ...", "confirmar NSU", "desfazer NSU").
    QStringList Recebidos() const;
    // Transactions approved and still waiting for their third leg, by NSU.
    QStringList Pendentes() const;
    // Called on the manager's thread with each request's line ("pagar ...",
    // "confirmar 1001 ...") before it is handled: false drops it unanswered
    // and unrecorded, as when the till died right as it was sent. Set it
    // before the till connects.
    std::function<bool(const QString&)> AoReceber;

private:
    void Rodar();
    void Atender(int cliente);
    int m_escuta = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_recusarTerceira{false};
    mutable std::mutex m_trava;
    QStringList m_recebidos, m_pendentes;
    struct TOperacao {
        TDesfecho desfecho = TDesfecho::Aprovar;
        QList<QJsonObject> eventos;
        QJsonObject extras;
    };
    QList<TOperacao> m_fila;
    int m_nsu = 1000;
    std::thread m_fio;
};
