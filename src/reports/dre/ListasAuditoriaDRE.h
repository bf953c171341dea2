#pragma once
// The lists behind the audit's seven subjects, read for the audit screen,
// and the small rules the screen shows with them (causes, factors, group
// choices, the summary line). Lists are texts already formatted for the
// grid; the keys the corrections need travel beside them.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TConexao;
class TConsulta;

enum class TAbaAuditoria { Devolucoes, Titulos, SemCusto, Contas, CustoIrreal, VendasVazias, NfceOrfas };
inline constexpr int QtdAbasAuditoria = 7;

struct TLinhaAuditoria {
    int Chave = 0;          // entry, title, product, account, sale or NFC-e code
    int Fornecedor = 0;     // tab 2: the title's supplier (0: none)
    QString Nome;           // supplier name, natureza 'D'/'C', cause...
    Decimal Preco, Custo;   // products: sale price and current cost
    bool Corrige = true;    // tab 6: nothing blocks the cancel
    QStringList Textos;     // the grid's cells, in the list's column order
};

struct TListaAuditoria {
    QStringList Titulos;
    QList<int> Valores;     // columns aligned right
    std::vector<TLinhaAuditoria> Linhas;
    int Corrigiveis() const;
};

struct TGrupoAuditoria {
    QString Legenda, Grupo, Subgrupo;
};

struct TContaDoPlano {
    int Codigo = 0;
    QString Descricao;
};

// The ten group choices of the accounts tab, in list order.
const QList<TGrupoAuditoria>& GruposDaAuditoria();
// The choice preselected for an account's nature ('C', 'D'; -1 none).
int GrupoPreSelecionado(const QString& dc);
// Ratio cost / price with one decimal, and its likely cause and factor.
Decimal RazaoCustoPreco(const Decimal& custo, const Decimal& preco);
QString CausaDoCustoIrreal(const Decimal& razao);
QString FatorDaCausa(const QString& causa);
// The tab's caption with its count ("1 · Devoluções (3)"); tab 6 shows
// "(2 de 5)" when some listed sales are blocked.
QString LegendaDaAba(TAbaAuditoria aba, int qtd, int listadas = -1);
// lbResumo: the loaded tabs' amounts with their phrases, and how many are
// still to be opened.
QString TextoDoResumo(const QList<bool>& carregadas, const QList<Decimal>& valores);

TListaAuditoria LerListaAuditoria(TConexao& conexao, int empresa, TAbaAuditoria aba);
// Expense accounts for the title picker, by description.
std::vector<TContaDoPlano> LerContasDeDespesa(TConexao& conexao);
// The orphan NFC-e for the printed list: EMISSAO, NUMERO, SERIE, CHAVE,
// VENDA, CANCELADA, VALOR, newest first.
TConsulta LerNfceOrfasParaImpressao(TConexao& conexao, int empresa);
