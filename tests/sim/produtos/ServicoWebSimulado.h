#pragma once
// The outside web services of the product register simulated on loopback
// (plain HTTP): the GTIN database, picture hosts, the image proxy and the NCM
// prediction service. Each answer is set by method and path (the query
// string left out), optionally late; every request is recorded with its
// query, headers and body. One client at a time, on a thread of its own.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

class TServicoWebSimulado {
public:
    struct TResposta {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "application/json; charset=utf-8";
        int atrasoMs = 0;  // before answering (the wait ends early when the simulator stops)
    };
    struct TPedido {
        QByteArray metodo;
        QString caminho, consulta;
        QHash<QByteArray, QByteArray> cabecalhos;  // names in lower case
        QByteArray corpo;
    };
    TServicoWebSimulado();
    ~TServicoWebSimulado();
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_porta); }
    void Responder(const QByteArray& metodo, const QString& caminho, const TResposta& resposta);
    QList<TPedido> Pedidos() const;
    int Contar(const QString& caminho) const;

private:
    void Atender(int fd);
    int m_escuta = -1, m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::thread m_thread;
    mutable std::mutex m_trava;
    QHash<QString, TResposta> m_respostas;
    QList<TPedido> m_pedidos;
};
