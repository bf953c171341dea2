#pragma once
// The printed reports opened by small parameter dialogs (financial, product,
// sales and fiscal reports of the reports menu). Each member is a description
// — its menu item, caption, fields and their defaults — and a rule that turns
// what the user chose into one report request: a statement whose every value is
// bound, the name of its layout and the one-line text of the chosen filters.
// One dialog frame and one runner (reports/telas) serve every member; nothing
// here touches a screen.
#include "platform/base/Decimal.h"
#include "ui/reports/ExportacaoRelatorio.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class TConexao;

enum class TTipoCampoRel {
    Empresa, Cliente, ClienteOuParceiro, Pessoa, Fornecedor, Vendedor, Grupo, Produto, Plano, Conta, Caixa, Usuario,
    Lista,   // a pick list of fixed items
    Numero,  // a whole number typed (how many products)
    Margem,  // a percentage typed
};

struct TCampoRel {
    TTipoCampoRel tipo = TTipoCampoRel::Lista;
    QString nome;      // the control's name ("cbEmpresa", "cbTipo")
    QString rotulo;
    QString todos;     // a look-up's "all" row (code 0)
    QStringList itens; // a pick list's items, the first chosen at start
    QString padrao;    // a typed field's first text
};

// What the user chose: look-ups by control name (0 is "all"), the shown text
// of every control, and the period.
struct TEscolhasRel {
    QHash<QString, int> codigos;
    QHash<QString, QString> textos;
    bool periodo = false;  // the period box (always true for a dialog without one)
    QDate ini, fim;
    int empresaAtual = 0;  // the company the program is working for
    QDate hoje;
    int Codigo(const QString& campo) const { return codigos.value(campo); }
    QString Texto(const QString& campo) const { return textos.value(campo); }
};

struct TColunaRel {
    QString titulo, campo;
    char alin = 'E';  // 'E' left, 'D' right, 'C' centre
    QString formato;  // "moeda", "qtd", "inteiro", "data", "perc" or plain
    bool totalizar = false;
};

// A layout: the report's columns, and for a grouped report its key and the
// columns of each group's heading.
struct TLayoutRel {
    QList<TColunaRel> colunas;
    QString grupo;
    QList<TColunaRel> colunasGrupo;
    // What the viewer offers to save the printed report as.
    QList<TFormatoExportacao> exportacoes = {TFormatoExportacao::PDF};
};

using TParamsRel = QList<QPair<QString, QVariant>>;

struct TFiguraRel {
    QString rotulo, campo;
};

// One report to run.
struct TPedidoRel {
    QString modelo;     // the layout's name
    QString titulo;
    QString parametro;  // the chosen filters in one line
    QStringList infos;
    QString sql;
    TParamsRel params;
    // Figures under the list, read from the first row of a statement of their own.
    QString sqlResumo;
    TParamsRel paramsResumo;
    QList<TFiguraRel> resumo;
    // Figures the rule worked out itself (balances), shown under the list first.
    QList<QPair<QString, Decimal>> resumoFixo;
    // With no row: this warning instead of an empty report (none: the empty report shows).
    QString vazioTitulo, vazioMensagem;
    bool vazioComoErro = false;        // the warning as an error
    bool vazioComoInformacao = false;  // the warning as plain information
    bool exigeModelo = false;      // a missing layout says "Arquivo Relatório não encontrado!"
    // When set, the print and its count of rows go to the log under this area and event.
    QString logArea, logEvento;
};

enum class TPeriodoRel { ComCaixa, SemCaixa, UmaData, Nenhum };

struct TDialogoRel {
    QString item;        // the menu item
    QString objeto;      // the window's name
    QString titulo;      // caption and header
    QString explicacao;  // the header's line
    QList<TCampoRel> campos;
    TPeriodoRel periodo = TPeriodoRel::ComCaixa;
    QString rotuloCaixa = QStringLiteral("Informar período");
    QDate abertoIni = QDate(1900, 1, 1), abertoFim = QDate(9999, 12, 31);  // the period while the box is clear
    bool fimNoFimDoMes = false;    // the last date starts at the month's last day
    bool fimSegueInicio = false;   // a new first date moves the last to its month's last day
    bool datasSoComCaixa = false;  // the dates can be typed only while the period box is ticked
    // The result shows in a grid on the window first ("Filtrar Período"); F4
    // prints what the grid holds.
    bool comGrade = false;
    QString nota;                  // a line of the card
    // The look-ups are read again each time the window comes back to the
    // front (a person registered meanwhile shows), keeping the chosen name.
    bool recarregarAoAtivar = false;
    // Each look-up under its label, one under the other, the fixed pick lists
    // side by side after the period; focus on the first look-up.
    bool rotulosAcima = false;
    std::function<TPedidoRel(TConexao&, const TEscolhasRel&)> montar;
};

// Every member, in menu order.
const std::vector<TDialogoRel>& DialogosDeRelatorio();
const TDialogoRel* DialogoDoItem(const QString& item);

// The layouts by name, and every name.
const TLayoutRel* LayoutDoModelo(const QString& modelo);
QStringList ModelosDeRelatorio();

// The choices refused before anything is read, in Portuguese; empty when fine.
QString ConferirEscolhas(const TDialogoRel& d, const TEscolhasRel& e);
// The dates the statements get: the chosen ones, or the open period while the box is clear.
std::pair<QDate, QDate> PeriodoUsado(const TDialogoRel& d, const TEscolhasRel& e);

// The rows of a look-up, its "all" row (code 0) first; groups and products
// are those of the company the program works for.
std::vector<std::pair<int, QString>> LinhasDaConsulta(TConexao& c, TTipoCampoRel tipo, const QString& todos, int empresa);

// "dd/mm/aaaa".
QString DataRel(const QDate& d);
// A whole number typed with ASCII digits only, inside [min, max]; -1 when not.
int NumeroDigitadoRel(const QString& texto, int min, int max);

// The birthday condition over DT_NASC, years not counted: a period whose first
// day and month come after its last goes over the year's end.
QString CondicaoAniversario(const QDate& ini, const QDate& fim);

// Adding members and layouts (each group in its own file).
void AcrescentarFinanceiros(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l);
void AcrescentarProdutos(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l);
void AcrescentarVendas(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l);
void AcrescentarFiscais(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l);
