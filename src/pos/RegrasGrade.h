#pragma once
// The rules of the size/colour picker: which columns a product's variations
// need, the window's title, subtitle and height, the stock pill, the price and
// total the counter shows while the cashier moves through the rows, and the
// choice itself. The window only draws what these answer.
#include "platform/base/Decimal.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class TDados;
class TVendaPDV;

struct TVariacaoGrade {
    int Codigo = 0;
    int FkProduto = 0;
    QString Descricao, Cor, Tamanho, ProdutoNome;
    std::optional<Decimal> Qtd;  // null stock stays null
    Decimal Preco;
};

struct TLayoutGrade {
    bool ColunaVariacao = true, ColunaTamanho = true, ColunaCor = true, ColunaEstoque = true;
    int LarguraTamanho = 90, LarguraEstoque = 92, LarguraPreco = 150;
    QString Titulo, Subtitulo;
    int Variacoes = 0, Esgotadas = 0;
    bool SemIdentificacao = false;  // no row has a name, a size or a colour
    bool PodeSelecionar = false;
    QString MensagemVazia;          // shown instead of the grid when there are no variations
    QString Pesos;                  // flexible column weights ("DESCRICAO=2;COR=2")
};

// The product's variations, ordered by size, colour and code.
QVector<TVariacaoGrade> CarregarVariacoes(TDados& dados, int produto);
// `larguraTexto` measures a text in the grid's bold body font.
TLayoutGrade MontarLayoutGrade(const QVector<TVariacaoGrade>& linhas, const std::function<int(const QString&)>& larguraTexto);
// Client height: header, rows (at least 3) and footer, capped at 690 and at
// the work area less 40.
int AlturaJanelaGrade(int variacoes, int alturaLinhaTitulo, int alturaAreaTrabalho);

enum class TNivelEstoque { Esgotado, Baixo, Bom };
struct TPilulaEstoque {
    QString Texto;
    TNivelEstoque Nivel;
    int Vermelho, Verde, Azul;
};
TPilulaEstoque PilulaEstoque(const Decimal& qtd);
// ",0.00": thousands separators and two decimals ("1.250,00").
QString TextoMoedaGrade(const Decimal& valor);

// The counter's price and total while a variation is highlighted.
struct TPrecoDaVariacao {
    QString Preco, Total;
};
TPrecoDaVariacao PrecoDaVariacao(const Decimal& preco, const QString& qtdDoCaixa);

// The picker's outcome: the chosen variation's code, 0 when left without one.
class TEscolhaGrade {
public:
    int idGrade = 0;
    // Logs the opening ("escolha de variação da grade aberta").
    void Aberta(int produto, const TLayoutGrade& layout);
    // A highlighted row (none: nothing happens).
    void Escolher(const TVariacaoGrade* linha);
    void Sair();
};

// After the choice: the till's price and total from the chosen row, when it
// has a price above zero (ABNT-rounded on the counter tab).
void AplicarPrecoDaGrade(TVendaPDV& venda, int grade, const Decimal& qtd);
