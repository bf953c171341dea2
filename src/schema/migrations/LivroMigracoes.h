#pragma once
// The migration book: one SQL text cut into migrations (a legacy region cut at
// COMMIT lines, then one migration per "--#migracao" header), each identified
// by its ID or by the MD5 of its body, and each cut again into the statements
// that the engine runs one by one.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TMigracao {
    QString ID;          // explicit ID, or "auto_" + checksum; repeated IDs get "_2", "_3"...
    QString Descricao;
    QChar Tipo = 'U';    // 'U' runs once, 'R' runs again whenever its checksum changes
    QString Checksum;    // 32 lower-case hexadecimal digits
    bool Explicita = false;
    QStringList Corpo;   // body lines as written (header and legacy COMMIT lines excluded)
};

// One statement of a migration: its lines and a one-line description.
struct TComandoMigracao {
    QStringList Linhas;
    QString Descricao;
    QString Texto() const { return Linhas.join(QLatin1Char('\n')); }
};

// The text's lines (UTF-8; the byte-order mark is dropped; CR LF, lone CR and
// lone LF all end a line).
QStringList LinhasDoLivro(const QByteArray& texto);

// Cuts the lines into migrations in book order; warnings go to `avisos`.
QList<TMigracao> SepararMigracoes(const QStringList& linhas, QStringList* avisos = nullptr);

// The statements of one migration body, in order.
QList<TComandoMigracao> QuebrarComandos(const QStringList& corpo);

// One-line description of a block or statement.
QString DescreverBloco(const QStringList& linhas);

// MD5 of the body's checksum text (trailing characters below code 33 removed,
// blank lines left out, each kept line ended by LF).
QString ChecksumDoCorpo(const QStringList& corpo);

// A COMMIT line of the book ("COMMIT", "COMMIT;", "COMMIT WORK;"...).
bool EhLinhaCommit(const QString& linha);
