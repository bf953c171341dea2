#pragma once
// The sale return being put together in "Devolução de Venda": the header and
// its lines, the sale imported into it, the returned quantities typed per
// line, the customer linked to it and what must hold before the returns
// controller finalises it. Every store commits at once, so an open return
// survives closing the window and is taken up again later.
#include "platform/base/Decimal.h"
#include "sales/devolucao/DevolucaoController.h"

#include <QDate>
#include <QString>
#include <vector>

class TDados;

namespace EditorDevolucaoVenda {
struct TCabecalho {
    int Codigo = 0;
    int Venda = 0;
    int Cliente = 0;
    QString NomeCliente;
    int Vendedor = 0;
    QString NomeVendedor;
    int Empresa = 0;
    QString Tipo, Obs, Situacao;
    QDate Data;
    Decimal Total;
};

struct TLinha {
    int Codigo = 0;
    int Item = 0;
    int Produto = 0;
    QString Descricao;
    Decimal Preco, QtdVendida, Qtd, Total;
    QString Status;
    int ItemVenda = 0;  // VENDAS_DETALHE.CODIGO
};

// A refusal or notice for the user: the dialog's kind, title and text.
struct TAviso {
    enum TTipo { Nenhum, Informacao, Atencao } Tipo = Nenhum;
    QString Titulo, Texto;
    explicit operator bool() const { return Tipo != Nenhum; }
};

// A typed returned quantity: empty is 0; up to a million with at most three
// decimals, ASCII digits only, never negative (raises the user's message).
Decimal LerQtdDevolvida(const QString& texto);

// The five texts of TIPO_DEVOLUCAO, in the order the editor offers them.
QStringList TiposDeDevolucao();
// The destination a type selects; any other text is an exchange of goods.
TDestinoFinanceiroDevolucao DestinoDoTipo(const QString& tipo);
bool DestinoExigeCliente(TDestinoFinanceiroDevolucao destino);
// "ABERTO", "FECHADA", "CANCELADA".
QString TextoDaSituacao(const QString& situacao);

// The receipt of a finalised return: title, subtitle and the information
// lines of what was done with the money; its rows come from SqlDoComprovante
// (one parameter, the return's code).
struct TComprovante {
    QString Titulo, Subtitulo;
    QStringList Infos;
};
QString SqlDoComprovante();

class TEditor {
public:
    explicit TEditor(TDados& dados);

    // A new open return dated today, stored at once; its code.
    int Nova();
    TCabecalho Cabecalho(int devolucao);
    std::vector<TLinha> Linhas(int devolucao);
    // The company's default consumer (0 when none).
    int ClientePadrao(int empresa);
    bool ConsumidorNaoIdentificado(const TCabecalho& c);

    // Brings the sale typed in `textoVenda` into the return: one line per
    // sale line still returnable (an existing one refreshed), quantities back
    // to 0. A refusal is returned, nothing written then.
    TAviso ImportarVenda(int devolucao, const QString& textoVenda);
    // Stores the returned quantity (typed text) and stock destination of a
    // line with the header's total and the sale line's returned quantity, in
    // one write. Raises "Quantidade Devolvida não pode ser maior que
    // Quantidade", the other refusals and the database's refusal of the sale
    // line's recomputation (another open return holding the rest) with
    // nothing written.
    void GravarLinha(int linha, const QString& qtdDigitada, const QString& status);
    void ExcluirLinha(int linha);
    // Stores type, observation and date. Returns "Informe os Itens da
    // Devolução!" when the return has no line; raises on bad input.
    TAviso GravarCabecalho(int devolucao, const QString& tipo, const QString& obs, const QDate& data);
    // What must hold before the finalisation is asked (no line, no type).
    TAviso ConferirFinalizacao(int devolucao, const QString& tipo);
    // The suggested CPF of the identification: the sale's CPF_NOTA.
    QString CpfSugerido(int devolucao);
    // Links the return to `cliente`; refused unless open.
    TAviso VincularCliente(int devolucao, int cliente);
    // The sale was paid with dynamic PIX (a refund may go through the PSP).
    bool VendaPagaComPixDinamico(int venda);

    TComprovante Comprovante(int devolucao, const TResultadoDevolucao& resultado);

    // VENDAS_DETALHE.QTD_DEVOLVIDA of one sale line ← the sum of the lines of
    // open and finalised returns pointing to it; committed on its own.
    void AtualizarQtdDevolvidaVenda(int itemVenda);
    void AtualizarTotal(int devolucao);

private:
    TDados& d;
};
}  // namespace EditorDevolucaoVenda
