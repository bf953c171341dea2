#pragma once
// The manual stock adjustment: an entry or exit typed by hand on the real or
// the fiscal balance, with one of fourteen fixed reasons, journalled in
// ACERTA_ESTOQUE. The balance change and its journal row commit together or
// not at all. The screen sits on top of these rules and shows the refusals.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TConsulta;
class TDados;
class TTransacao;

struct TMotivoAjuste {
    QString Legenda;    // MOTIVO, as shown in the list box
    QString Transacao;  // TRANSACAO
    bool Entrada;
    bool Saida;
};
const std::vector<TMotivoAjuste>& MotivosDeAjuste();
// The reason of a caption (trimmed, ignoring case), or null.
const TMotivoAjuste* MotivoDaLegenda(const QString& legenda);

enum class TEixoAjuste { Real = 1, Fiscal = 2 };

// One variant of a product with grid, as the grid panel shows it: the
// quantity read when the product was chosen and the one the user typed.
struct TLinhaGradeAjuste {
    int Codigo = 0;
    QString Descricao;
    Decimal Qtd;
    Decimal QtdNova;
};
using TGradeAjuste = std::vector<TLinhaGradeAjuste>;

// Whether the product's balance is kept per variant (PRODUTO.GRADE = "S").
bool ProdutoComGrade(TDados& dados, int produto);
// The product's variants for the grid panel (typed quantity = stored one).
TGradeAjuste GradeDoAjuste(TDados& dados, int produto);

struct TEntradaAjuste {
    int Codigo = 0;  // 0 for a new entry
    int Produto = 0;
    QString Motivo;  // the caption
    QString ES;      // "E" or "S"; decided by the difference in counted mode
    Decimal Quantidade;
    bool SaldoContado = false;  // the quantity typed is the counted balance
    TGradeAjuste Grade;  // real axis, product with grid: the panel's rows
};

struct TRecusaAjuste {
    QString Titulo;
    QString Mensagem;
    QString Campo;
    bool Vazia() const { return Mensagem.isEmpty(); }
};

class TAjusteEstoque {
public:
    TAjusteEstoque(TDados& dados, TEixoAjuste eixo) : d(dados), m_eixo(eixo) {}
    // Checks and, when they pass, moves the balance and writes the journal
    // entry in one transaction. In counted mode it asks the operator to
    // confirm the movement it worked out (through the dialog routines); a "no"
    // comes back as an empty refusal with nothing written and `gravou` false.
    TRecusaAjuste Gravar(TEntradaAjuste& entrada, bool* gravou = nullptr);
    // Undoes the entry's movement on its axis and deletes it, together.
    void Excluir(int codigo);

private:
    Decimal SaldoAtual(int produto);
    TRecusaAjuste Conferir(TEntradaAjuste& e, bool& seguir);
    void ConferirTotalDaGrade(const TEntradaAjuste& e);
    void GravarGrade(const TEntradaAjuste& e, TTransacao& tr);
    TDados& d;
    TEixoAjuste m_eixo;
};

// A quantity as the adjustment's messages show it ("###0.###", decimal comma).
QString QuantidadeDoAjuste(const Decimal& v);

// The product of an entry, chosen by its key, by a key or barcode that starts
// with the text (the first by description), or by its reference.
struct TProdutoDoAjuste {
    int Codigo = 0;
    QString Descricao;
    Decimal Saldo;  // of the axis (0 when null)
    bool ComGrade = false;
};
std::optional<TProdutoDoAjuste> ProdutoParaAjuste(TDados& dados, TEixoAjuste eixo, const QString& texto);

// ---------------------------------------------------------------- the list
// The columns of the list, in the screen's order: each is a sort column and
// a search column.
enum class TColunaAjuste { Data, Codigo, Produto, Quantidade, Motivo };

struct TFiltroAjustes {
    QDate De;
    QDate Ate;
    TColunaAjuste Coluna = TColunaAjuste::Data;  // sort and search column
    bool Decrescente = false;
    QString Busca;  // trimmed; empty for no search
};

// The entries of the period on one axis, filtered by the search column and
// ordered, as a query read on demand (its rows come as the list scrolls).
// Fields: CODIGO, DATA, FKPRODUTO, DESCRICAO, QTD (of the axis), MOTIVO,
// E_S, QTD_A, QTD_F.
std::unique_ptr<TConsulta> ConsultaDosAjustes(TDados& dados, TEixoAjuste eixo, const TFiltroAjustes& filtro,
                                              bool sobDemanda = true);
// The print's PARAMETRO: "PERÍODO DE <de> ATÉ <ate>" and " | FILTRO:<busca>".
QString ParametroDoRelatorioDeAjustes(const TFiltroAjustes& filtro);
