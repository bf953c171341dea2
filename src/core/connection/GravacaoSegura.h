#pragma once
// Replacing a file so that a reader sees either the old or the new content,
// never a half-written one.
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QString>

// An operating-system call failed; the text is the system's own.
class EErroDoSistema : public Excecao {
public:
    EErroDoSistema(const QString& mensagem, int codigo) : Excecao(mensagem), m_codigo(codigo) {}
    QString Classe() const override { return QStringLiteral("EOSError"); }
    int Codigo() const { return m_codigo; }

private:
    int m_codigo;
};

// Writes the bytes to caminho + "." + pid + ".gravando", flushes them to disk,
// then renames the temporary file over `caminho` and flushes the folder.
// On failure the temporary file is removed and EErroDoSistema raised.
void GravarArquivoSeguro(const QString& caminho, const QByteArray& bytes);

// Renames `origem` over `destino` (replacing it) and flushes the folder. On
// failure returns false with the system's text in `erro`.
bool MoverSubstituindo(const QString& origem, const QString& destino, QString* erro = nullptr);

// The system's text for an errno value.
QString TextoDoErroDoSistema(int codigo);
