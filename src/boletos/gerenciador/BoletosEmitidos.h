#pragma once
// The issued-boleto register as its browser reads it: every row of
// BOLETO_GERENCIADOR processed in a period, by status and a text searched in
// the payer, document, CPF/CNPJ and nosso número; and what its buttons do
// with a row's PDF.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

enum class TStatusEmitido { Todos, RegistradoOnline, SemStatus };

struct TFiltroEmitidos {
    QString Pesquisa;
    QDate De, Ate;
    TStatusEmitido Status = TStatusEmitido::Todos;
};

struct TBoletoNoGerenciador {
    int Codigo = 0;
    QDate Emissao, Vencimento;
    QString Origem, Documento, Sacado, CnpjCpf, Status, NossoNumero, Linha, Pdf, Retorno;
    Decimal Valor;
};

// Newest first. Raises "Não foi possível consultar os boletos emitidos." and
// the reason.
QList<TBoletoNoGerenciador> ConsultarBoletosEmitidos(TDados& dados, const TFiltroEmitidos& filtro);

// How a row's PDF opens: a file on this computer, the bank's https link, or
// nothing with the reason for the operator.
struct TAberturaPdf {
    enum TTipo { Arquivo, Link, SemPdf, NaoEncontrado } Tipo = SemPdf;
    QString Caminho, Mensagem;
};
TAberturaPdf ComoAbrirPdf(const QString& pdf);
