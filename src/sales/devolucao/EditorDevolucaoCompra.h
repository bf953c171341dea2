#pragma once
// The purchase return being put together in "Devolução de Compra": the
// finalised purchase imported into it, the quantity typed per line going back
// to the supplier, and the variants returned (one DEVOLUCAO_COMPRA_GRADE row
// per variant, which the returns controller takes out of and puts back into
// the variant stock). Every store commits at once.
#include "sales/devolucao/EditorDevolucaoVenda.h"

namespace EditorDevolucaoCompra {
using EditorDevolucaoVenda::TAviso;

struct TCabecalho {
    int Codigo = 0;
    int Compra = 0;
    int Fornecedor = 0;
    QString NomeFornecedor, NomeEmpresa;
    int Empresa = 0;
    QString Obs, Situacao;
    QDate Data;
    Decimal Total;
};

struct TLinha {
    int Codigo = 0;
    int Produto = 0;
    QString Descricao;
    Decimal QtdComprada, QtdDevolvida, Preco, Total;
    int ItemCompra = 0;  // COMPRA_ITENS.ID
};

struct TComprovante {
    QString Titulo, Subtitulo;
    QStringList Infos;
};
// The receipt's rows (one parameter, the return's code).
QString SqlDoComprovante();

class TEditor {
public:
    explicit TEditor(TDados& dados);

    int Nova();
    TCabecalho Cabecalho(int devolucao);
    std::vector<TLinha> Linhas(int devolucao);
    // Appends a line per purchase line still returnable, quantity 0 (a second
    // import appends a second set). A refusal is returned, nothing written.
    TAviso ImportarCompra(int devolucao, const QString& textoCompra);
    // Raises "Quantidade Devolvida não pode ser miaor que Quantidade" and the
    // other refusals with nothing written.
    void GravarLinha(int linha, const QString& qtdDigitada);
    void ExcluirLinha(int linha);
    TAviso GravarCabecalho(int devolucao, const QString& obs, const QDate& data);
    TAviso ConferirFinalizacao(int devolucao);
    TComprovante Comprovante(int devolucao, const TResultadoDevolucao& resultado);

    void AtualizarQtdDevolvidaCompra(int itemCompra);
    // The header's total and its variant rows, from its lines.
    void AtualizarTotal(int devolucao);

private:
    TDados& d;
};
}  // namespace EditorDevolucaoCompra
