#pragma once
// What the tests of the SPED and Sintegra files share: a folder of their own,
// the copy of every file kept for outside checking, and the golden files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace ArquivosDeTeste {
inline QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void Gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Keeps a copy under build/artefatos/<tipo>/ (sped, sintegra).
inline void Guardar(const QString& caminho, const QString& tipo, const QString& nome)
{
    const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/") + tipo;
    QDir().mkpath(pasta);
    const QString destino = QDir(pasta).filePath(nome);
    QFile::remove(destino);
    QFile::copy(caminho, destino);
}

inline QString Dourado(const QString& nome)
{
    return QStringLiteral(ARERAV_FONTE_DIR "/tests/fixtures/") + nome;
}
}
