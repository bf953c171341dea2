#pragma once
// What the product register's files share: the log area, the columns typed
// as numbers or dates, and the texts and values of fields and grid cells.
// Only the files of TFrmCadProduto include it.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"
#include "ui/grid/ModeloConsulta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ApoioCadProduto {
inline const QString kProdutos = QStringLiteral("Produtos");

// Columns typed as numbers (decimal comma) and as dates (dd/mm/aaaa).
inline const QStringList kNumeros = {"PR_CUSTO", "PERC_CUSTO", "PR_CUSTO2", "MARGEM", "PR_VENDA", "ESTOQUE_INICIAL", "QTD_MIN",
                                     "QTD_ATUAL", "PESO_L", "PESO_B", "QTD_ATACADO", "PRECO_ATACADO", "PRECO_PROMO_VAREJO",
                                     "PRECO_PROMO_ATACADO", "ALIQ_ICM", "ALIQ_PIS", "ALIQ_COF", "ALIQ_IPI", "ALIQ_ICMS_EXTERNO",
                                     "FCP", "REDUCAO_BASE", "MVA", "VALIDADE_BAL", "COMISSAO", "RED_BC_ST", "PAUTA_ST",
                                     "FCP_ST", "ALIQ_ISS"};
inline const QStringList kDatas = {"INICIO_PROMOCAO", "FIM_PROMOCAO"};

inline QString TextoDoValor(const QString& coluna, const QVariant& v) {
    const TCampo c(coluna, v);
    if (c.EhNulo()) return {};
    if (kNumeros.contains(coluna)) {
        const Decimal d = c.ComoDecimal();
        return coluna.startsWith(QLatin1String("PR")) || coluna.contains(QLatin1String("PRECO"))
                   ? d.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(','))
                   : FormatarValorDigitado(d);
    }
    if (kDatas.contains(coluna)) return c.ComoData().toString(QStringLiteral("dd/MM/yyyy"));
    return c.ComoTexto().trimmed();
}

inline Decimal DecimalDaCelula(const TModeloConsulta* m, int linha, int coluna) {
    const QVariant v = m->Valor(linha, coluna);
    if (v.typeId() == QMetaType::QString) return LerValorDigitado(v.toString()).value_or(Decimal());
    return TCampo(QString(), v).EhNulo() ? Decimal() : TCampo(QString(), v).ComoDecimal();
}
}  // namespace ApoioCadProduto
