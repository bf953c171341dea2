#include "registers/Recibos.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/ValorPorExtenso.h"


QStringList LinhasDoReciboBobina(TDados& d, int recibo, const QDate& hoje) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT r.CODIGO, r.NOMINAL, r.REFERENTE1, r.REFERENTE2, r.VALOR, e.FANTASIA, "
                                          "e.ENDERECO, e.NUMERO, e.BAIRRO, e.CIDADE, e.UF, e.FONE FROM RECIBO r "
                                          "LEFT JOIN EMPRESA e ON e.CODIGO = r.FKEMPRESA WHERE r.CODIGO = :R"));
    q.Param(QStringLiteral("R")) = recibo;
    q.Abrir();
    if (q.Vazia()) return {};
    const auto t = [&q](const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto(); };
    const Decimal valor = q.Campo(QStringLiteral("VALOR")).ComoDecimal();
    const QString cidade = t("CIDADE").trimmed(), uf = t("UF").trimmed();
    return {QStringLiteral("<N>") + t("FANTASIA").left(44) + QStringLiteral("</n>"),
            t("ENDERECO") + QLatin1Char(',') + t("NUMERO"),
            t("BAIRRO").trimmed() + QStringLiteral(" - ") + cidade + QLatin1Char('-') + uf,
            QStringLiteral("Fone: ") + t("FONE"),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("<N><ce>*** RECIBO No. %1 ***</CE></n>").arg(q.Campo(QStringLiteral("CODIGO")).ComoInteiro(), 4, 10,
                                                                        QLatin1Char('0')),
            QString(),
            QStringLiteral("<N><ad>VALOR R$") + MoedaComMilhar(valor) + QStringLiteral(" ***</AD></n>"),
            QString(),
            QStringLiteral("Recebi de ") + t("NOMINAL"),
            QStringLiteral("A quantia de ") + ValorPorExtenso(valor).toUpper(),
            QStringLiteral("Referente a ") + t("REFERENTE1") + t("REFERENTE2"),
            QString(),
            cidade + QLatin1Char('-') + uf + QLatin1Char(',') + hoje.toString(QStringLiteral("dd/MM/yyyy")),
            QString(),
            QStringLiteral("Assinatura:"),
            QString(),
            QStringLiteral("<ce><<Obrigado Pela Preferencia>></CE>"),
            QStringLiteral("</corte>")};
}
