#pragma once
// Promotions: a named period with a retail discount, an optional wholesale
// discount and quantity, and its products. Saving writes the promotion, its
// links and the products' promotion columns in one write; products that
// leave a promotion are handed to the running promotion of highest code that
// still holds them, or lose their promotion prices. The sale side reads only
// the product's columns.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TConsulta;
class TDados;
class TTransacao;

struct TPromocao {
    int Codigo = 0;  // 0: a new promotion
    int IdEmpresa = 0;
    QString Descricao;
    bool Status = true;
    Decimal Percentual;
    QDate Inicio, Fim;
    std::optional<Decimal> PercentualAtacado;
    std::optional<int> QtdAtacado = 1;
};

struct TRecusaPromocao {
    QString Mensagem, Campo;
    bool Vazia() const { return Mensagem.isEmpty(); }
};
TRecusaPromocao ConferirPromocao(const TPromocao& p);
// The editor's wholesale fields into `p`: an empty field is no value; a text
// that is not a number (a whole one for the quantity) is refused.
TRecusaPromocao LerAtacado(const QString& percentual, const QString& quantidade, TPromocao& p);

// The marks of the products shown in the editor's grid (product → marked);
// nothing when no search was made yet.
using TMarcasPromocao = std::optional<std::map<int, bool>>;

struct TResultadoPromocao {
    int Codigo = 0;
    int Produtos = 0;  // updated (active) or linked (inactive)
};
// Checks, then in one write: the promotion, the links of the grid's rows
// (unmarked ones leave), and the products' columns. Raises with the check's
// message when refused.
TResultadoPromocao GravarPromocao(TDados& dados, TPromocao p, const TMarcasPromocao& marcas);
// "Gravar": saves and says what happened (the count, or that no product is
// linked); false when the save was refused or failed (the editor stays).
bool SalvarPromocao(TDados& dados, TPromocao& p, const TMarcasPromocao& marcas);
// Deletes the promotion and its links, its products leaving it, in one write.
void ExcluirPromocao(TDados& dados, int codigo);
// Products that leave `promocao`: handed to another running promotion or
// cleared; returns how many.
int SairDaPromocao(TDados& dados, TTransacao& tr, const std::vector<int>& produtos, int promocao);

TPromocao LerPromocao(TDados& dados, int codigo);
// The promotions whose description contains the filter (all without one).
std::unique_ptr<TConsulta> ConsultaPromocoes(TDados& dados, const QString& filtro);
// The editor's product search: every product with CHECKBOX 'S' when linked
// to the promotion for the company (0: a new one, none marked); group,
// brand and text narrow it.
std::unique_ptr<TConsulta> ProdutosDaPromocao(TDados& dados, int promocao, int grupo, int marca, const QString& texto);
