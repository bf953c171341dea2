#pragma once
// The reversible scramble earlier versions stored some secrets in. It protects
// nothing; it stays only to read (and, for the login, compare against) values
// already stored. New secrets go through ProtegerSegredo (Segredos.h). Its key
// and starting byte are build inputs (EntradasDeCompilacao).
#include "platform/base/Excecao.h"

#include <QString>

// A scrambled value that cannot be read back (odd length, not hexadecimal).
class EEmbaralhamento : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("EEmbaralhamento"); }
};

// `Src` scrambled when `Action` is exactly "C", unscrambled when exactly "D";
// an empty text for an empty `Src` or any other action. "D" raises
// EEmbaralhamento when `Src` is not a scrambled value.
QString Crypt(const QString& Action, const QString& Src);
