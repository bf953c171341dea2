#pragma once
// Which columns of a grid a company shows (table GRID_COLUNA_CONFIG, one row
// per company, grid and field, only for choices that were stored), the
// default of each grid and the labels of columns without a title; and the
// elastic widths that fit a grid's visible columns to its width by weight.
#include <QString>
#include <QList>
#include <functional>

class TConexao;
class TGradeBS;

// The database the column choices live in and the current company. Without
// a source set, the data module's connection and company (0 without one).
struct TBancoDasGrades {
    std::function<TConexao*()> conexao;
    std::function<int()> empresa;
};
void DefinirBancoDasGrades(TBancoDasGrades banco);

class TGridColunas {
public:
    static void DefinirPadrao(const QString& gridId, const QString& campos);
    static void DefinirRotulo(const QString& gridId, const QString& campo, const QString& rotulo);
    static QString Rotulo(const TGradeBS* grade, const QString& gridId, int indice);
    static bool Padrao(const TGradeBS* grade, const QString& gridId, int indice);
    static int IndiceDoCampo(const TGradeBS* grade, const QString& campo);
    static int QtdVisiveis(const TGradeBS* grade);
    static void Aplicar(TGradeBS* grade, const QString& gridId);
    static void Gravar(const TGradeBS* grade, const QString& gridId, const QString& ignorar);
    static void Restaurar(TGradeBS* grade, const QString& gridId);
    // Forgets every declared default and label (tests).
    static void Esquecer();
    // Whether a field is listed in a ";"-separated list (trimmed, upper case).
    static bool Listado(const QString& campo, const QString& lista);
};

// ---- Elastic columns ---------------------------------------------------

struct TColunaElastica {
    QString campo;
    bool visivel = true;
    int largura = 0;
};
// Width the visible columns share: the client width (the outer width when the
// client is 50 or less), less a vertical scroll bar not yet shown, less 12 for
// an indicator column.
int LarguraElasticaDisponivel(int larguraCliente, int larguraExterna, bool mostraBarra, int larguraDaBarra,
                              bool indicador);
// New width of every column (-1 unchanged) for pairs "CAMPO=peso;...".
QList<int> LargurasElasticas(const QList<TColunaElastica>& colunas, const QString& pares, int disponivel);
void AjustarColunasElasticas(TGradeBS* grade, const QString& pares);
