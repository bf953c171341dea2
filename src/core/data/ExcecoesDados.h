#pragma once
// The data layer's four exceptions. Their messages are the plain texts the
// operator reads; the classes let callers tell the cases apart.
#include "platform/base/Excecao.h"

// The connection was rebuilt while a write was running: the server undid it.
class EConexaoRefeita : public Excecao {
public:
    EConexaoRefeita()
        : Excecao(QStringLiteral("A conexão com o servidor caiu no meio da gravação, e o servidor desfez o que "
                                 "estava sendo gravado.")) {}
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EConexaoRefeita"); }
};

// The commit was sent but its answer was lost and the write could not be confirmed.
class EGravacaoIncerta : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EGravacaoIncerta"); }
    // Nobody can check the server for the write.
    static EGravacaoIncerta SemConferencia() {
        return EGravacaoIncerta(QStringLiteral(
            "A conexão com o servidor caiu na hora de confirmar a gravação: não dá para saber se ela entrou."));
    }
    // The server watch says the server does not answer on the network.
    static EGravacaoIncerta ServidorMudo() {
        return EGravacaoIncerta(QStringLiteral("A conexão com o servidor caiu na hora de confirmar a gravação, e ele "
                                               "não responde na rede: não dá para saber se ela entrou."));
    }
    // The check itself failed.
    static EGravacaoIncerta ConferenciaFalhou() {
        return EGravacaoIncerta(QStringLiteral("A conexão com o servidor caiu na hora de confirmar a gravação e não "
                                               "voltou: não dá para saber se ela entrou."));
    }
};

// The commit's answer was lost and the write is known not to be in the database.
class EGravacaoPerdida : public Excecao {
public:
    EGravacaoPerdida()
        : Excecao(QStringLiteral("A conexão com o servidor caiu na hora de confirmar a gravação, e o servidor não "
                                 "ficou com ela.")) {}
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EGravacaoPerdida"); }
};

// Another computer held the rows this write needed for longer than the lock
// wait: nothing of the write stayed in the database.
class EConflitoDeGravacao : public Excecao {
public:
    EConflitoDeGravacao()
        : Excecao(QStringLiteral("Outro computador está gravando estes mesmos dados neste instante e não os "
                                 "liberou a tempo. Nada foi gravado: tente de novo em alguns segundos.")) {}
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EConflitoDeGravacao"); }
};

// True for the engine's lock conflict, dead-lock, update conflict or lock time-out.
bool EhConflitoDeTrava(const std::exception& e);
// Called inside a catch block: raises EConflitoDeGravacao (logging the
// engine's text) when the exception being handled is a lock conflict, or
// that exception itself again otherwise.
[[noreturn]] void RelancarComoConflito(const QString& area, const QString& assunto);

// The server does not answer on the network: refused before waiting on it.
class EServidorSemResposta : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EServidorSemResposta"); }
    // The start-up knock on the server's port got no answer.
    static EServidorSemResposta NaPartida(const QString& host, int porta) {
        return EServidorSemResposta(QStringLiteral("O computador do servidor (%1, porta %2) não respondeu na rede em 3 "
                                                   "segundos: pode ser a rede, a VPN ou o servidor desligado.")
                                        .arg(host)
                                        .arg(porta));
    }
};
