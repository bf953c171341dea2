/*
 * Decides from a column's name whether the change log masks its value, and hands protecting and
 * reading secrets to the hooks of the given data module.
 */
#include "access/config/SegredosConfig.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Segredos.h"

#include <QStringList>

bool EhColunaMascarada(const QString& tabela, const QString& coluna) {
    static const QStringList nomes = {QStringLiteral("TOKEN"),           QStringLiteral("CSRT"),
                                      QStringLiteral("NFSE_WS_FRASE"),   QStringLiteral("CODIGO_ATIVACAO"),
                                      QStringLiteral("USUARIO_APP"),     QStringLiteral("DATABASE_APP")};
    // Upper-casing makes the tests ignore case. SENHA matches anywhere in the name, the
    // NFSE_WS_CHAVE test matches a prefix, and the list matches whole names.
    const QString c = coluna.toUpper();
    return c.contains(QLatin1String("SENHA")) || nomes.contains(c) || c.startsWith(QLatin1String("NFSE_WS_CHAVE")) ||
           EhColunaDeSegredo(tabela, c);
}

QString ProtegerNaCentral(TDados& dados, const QString& aTexto) { return ConsultasDe(dados).Segredos.Proteger(aTexto); }

QString LerNaCentral(TDados& dados, const QString& aValor, const QString& aCampo) {
    return ConsultasDe(dados).Segredos.Ler(aValor, aCampo);
}
