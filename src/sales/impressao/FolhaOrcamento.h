#pragma once
// The quote's A4 page ("Orçamento Nº 0000"): its subtitle, information lines
// and lines, as the HTML report of the quote list shows them.
#include "platform/base/Decimal.h"

#include <QStringList>
#include <memory>

class TConsulta;
class TDados;

namespace FolhaOrcamento {
struct TFolha {
    QString Titulo, Subtitulo, Fone;
    QStringList Informacoes;   // each only when not empty, in the page's order
    Decimal Subtotal, Desconto, Total;
};
TFolha Montar(TDados& dados, int orcamento);
// The lines, ordered by ITEM: ITEM, FK_PRODUTO, DESCRICAO, GRADE, UNIDADE, QTD, PRECO, TOTAL.
std::unique_ptr<TConsulta> Itens(TDados& dados, int orcamento);
// Appends `parte` (trimmed) after `separador` when both sides have text.
QString AcrescentarParte(const QString& texto, const QString& parte, const QString& separador);
}  // namespace FolhaOrcamento
