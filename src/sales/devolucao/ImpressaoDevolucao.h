#pragma once
// The printed return: the page ("RelDevolucao.fr3") and the receipt roll
// ("RelDevolucao80mm.fr3") of a finalised sale return, and the page of a
// finalised purchase return ("RelDevolucaoCompra.fr3"), drawn by the
// program's own HTML layouts of those templates from the return's header,
// its lines and the company.
#include "sales/devolucao/ListaDevolucoes.h"

#include <QString>
#include <memory>

class TDados;
class TRelatorioHtml;

namespace ImpressaoDevolucao {
inline const QString kRelDevolucao = QStringLiteral("RelDevolucao.fr3");
inline const QString kRelDevolucao80mm = QStringLiteral("RelDevolucao80mm.fr3");
inline const QString kRelDevolucaoCompra = QStringLiteral("RelDevolucaoCompra.fr3");

// The template of a return kind and paper.
QString Modelo(ListaDevolucoes::TTipo tipo, bool bobina);

// The report of return `codigo`, ready to open. Raises with the user's
// message when the template has no layout ("Relatório não encontrado: …"),
// when the return does not exist, or when it is not finalised.
std::unique_ptr<TRelatorioHtml> Montar(TDados& dados, ListaDevolucoes::TTipo tipo, int codigo, bool bobina);
}  // namespace ImpressaoDevolucao
