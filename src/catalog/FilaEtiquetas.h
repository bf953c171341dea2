#pragma once
// The label queue: rows the product list and register put in for the label
// windows to print and take over. One queue for the whole run.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

struct TLinhaEtiqueta {
    int Codigo = 0;  // CODIGO and fk_produto
    QString CodBarra, Descricao, Referencia, Aplicacao, Unidade, DescGrupo, DescMarca, Colecao, Tamanho;
    Decimal PrVenda, PrecoAtacado, PrecoVista, ValorParcela;
    int QtdAtacado = 0;
    int PrazoEtiq = 0;  // installments asked
    // The standard label's own columns (colour, batch validity, last purchase).
    QString Cor, Validade, AntAtu;
    QDate DtUltCom;
};

// Whether any of the rows has a barcode to print on its label.
bool TemCodigoDeBarras(const QList<TLinhaEtiqueta>& linhas);

class TFilaEtiquetas {
public:
    void Adicionar(const TLinhaEtiqueta& l) { m_linhas.append(l); }
    // The label windows take every row and leave the queue empty.
    QList<TLinhaEtiqueta> Tomar() { return std::exchange(m_linhas, {}); }
    const QList<TLinhaEtiqueta>& Linhas() const { return m_linhas; }
    int Tamanho() const { return static_cast<int>(m_linhas.size()); }

private:
    QList<TLinhaEtiqueta> m_linhas;
};
TFilaEtiquetas& FilaDeEtiquetas();

// The installments the label prompt offers: those of payment method 6, or of
// the first payment method when none has that code; 0 when there is none.
int ParcelasPadraoDaEtiqueta(TDados& dados);

// Puts `quantidade` rows of the product in the queue (none when 0 or less).
// The cash price takes the company's cash discount for labels (its sign
// ignored); the installment value is the sale price over the installments,
// 0 when there are none (never a division by zero). Returns the refusal
// message ("Parcela Invalida!", "Quantidade Invalida !") or empty.
QString EnfileirarEtiquetasDoProduto(TDados& dados, int produto, int parcelas, int quantidade);

// The register's labels of a product without stock: one unit is implanted
// (the balance moved up by 1 where it stands, and an entry "IMPLANTAÇÃO DE
// SALDO" in the stock journal) in a transaction of its own.
void ImplantarSaldoParaEtiqueta(TDados& dados, int produto);
