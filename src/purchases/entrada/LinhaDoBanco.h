#pragma once
// Rows of the staging and purchase tables held as column → value, so the
// rules work on whole rows without repeating every column in every query.
// Table and column names are this program's own, never typed by a user.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class TDados;

using TLinha = QVariantMap;

namespace LinhaDoBanco {
QList<TLinha> Ler(TDados& dados, const QString& sql, const QVariantMap& parametros = {});
void Inserir(TDados& dados, const QString& tabela, const TLinha& linha);
// Writes the given columns of the row whose `chave` column is `valor`.
void Atualizar(TDados& dados, const QString& tabela, const QString& chave, const QVariant& valor, const TLinha& colunas);

Decimal Dec(const TLinha& l, const char* coluna);
QString Txt(const TLinha& l, const char* coluna);  // trimmed
int Int(const TLinha& l, const char* coluna);
inline QVariant V(const Decimal& d) { return QVariant::fromValue(d); }
}
