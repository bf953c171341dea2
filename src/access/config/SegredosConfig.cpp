#include "access/config/SegredosConfig.h"

#include <QHash>

const QStringList& ColunasSecretas(const QString& tabela) {
    static const QHash<QString, QStringList> secretas = {
        {QStringLiteral("CONFIG"),
         {QStringLiteral("DATABASE_APP"), QStringLiteral("USUARIO_APP"), QStringLiteral("SENHA_APP"),
          QStringLiteral("FTP_SENHA"), QStringLiteral("TOKEN"), QStringLiteral("CSRT")}},
        {QStringLiteral("RESPONSAVEL_TECNICO"), {QStringLiteral("CSRT")}},
        {QStringLiteral("EMPRESA"),
         {QStringLiteral("NFSE_WS_SENHA"), QStringLiteral("NFSE_WS_CHAVE"), QStringLiteral("NFSE_WS_CHAVE_AUT"),
          QStringLiteral("NFSE_WS_FRASE"), QStringLiteral("SUPER_TEF_TOKEN"), QStringLiteral("SUPER_TEF_CLIENTKEY"),
          QStringLiteral("TOKEN_COSMOS"), QStringLiteral("ACCESSTOKEN_MERCADOPAGO"), QStringLiteral("APPKEY_BB"),
          QStringLiteral("BASICTOKEN_BB"), QStringLiteral("CLIENTSECRET_BB")}},
        {QStringLiteral("VENDAS_PARAMETROS"),
         {QStringLiteral("SENHACERTIFICADO"), QStringLiteral("PROXY_SENHA"), QStringLiteral("EMAILSENHA"),
          QStringLiteral("SENHA_CONSULTA"), QStringLiteral("TOKEN"), QStringLiteral("CODIGO_ATIVACAO"),
          QStringLiteral("CHAVE_ACESSO_MFE"), QStringLiteral("MFE_CHAVE_ACESSO"), QStringLiteral("MFE_CHAVE_REQUISICAO"),
          QStringLiteral("DASH_CON_PASS"), QStringLiteral("SH_CON_PASS")}},
        {QStringLiteral("VENDAS_TERMINAIS"), {QStringLiteral("TEF_TOKEN")}},
    };
    static const QStringList nenhuma;
    const auto it = secretas.constFind(tabela.toUpper());
    return it == secretas.cend() ? nenhuma : *it;
}

bool EhColunaSecreta(const QString& tabela, const QString& coluna) {
    return ColunasSecretas(tabela).contains(coluna.toUpper());
}

bool EhColunaMascarada(const QString& tabela, const QString& coluna) {
    static const QStringList nomes = {QStringLiteral("TOKEN"),           QStringLiteral("CSRT"),
                                      QStringLiteral("NFSE_WS_FRASE"),   QStringLiteral("CODIGO_ATIVACAO"),
                                      QStringLiteral("USUARIO_APP"),     QStringLiteral("DATABASE_APP")};
    const QString c = coluna.toUpper();
    return c.contains(QLatin1String("SENHA")) || nomes.contains(c) || c.startsWith(QLatin1String("NFSE_WS_CHAVE")) ||
           EhColunaSecreta(tabela, c);
}
