#pragma once
// The data layer's four exceptions. Their messages are the plain texts the
// operator reads; the classes let callers tell the cases apart.
#include "platform/base/Excecao.h"

// The connection was rebuilt while a write was running: the write did not finish.
class EConexaoRefeita : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EConexaoRefeita"); }
};

// The commit was sent but its answer was lost and the write could not be confirmed.
class EGravacaoIncerta : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EGravacaoIncerta"); }
};

// The commit's answer was lost and the write is known not to be in the database.
class EGravacaoPerdida : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EGravacaoPerdida"); }
};

// The server does not answer on the network: refused before waiting on it.
class EServidorSemResposta : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EServidorSemResposta"); }
};
