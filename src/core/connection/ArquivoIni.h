#pragma once
// Reading one section of an INI file the way the Windows profile routines do:
// section and key names without regard to case, values taken as they stand
// (trimmed, one pair of surrounding quotes removed). Backslashes, ";" and ","
// inside a value are plain characters, so Windows paths and passwords survive.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class TSecaoIni {
public:
    // Reads `secao` of the file (UTF-8, optional byte-order mark). A missing
    // file or section gives an empty section.
    static TSecaoIni Ler(const QString& arquivo, const QString& secao);
    bool Tem(const QString& chave) const;
    QString Valor(const QString& chave, const QString& padrao = {}) const;

private:
    QHash<QString, QString> m_valores;  // keys in lower case
};

// The "key=value" lines of one section, trimmed and in file order (UTF-8,
// optional byte-order mark, ";" comments, section names without case). A
// missing file or section gives none.
QList<QPair<QString, QString>> LerParesDaSecao(const QString& arquivo, const QString& secao);
