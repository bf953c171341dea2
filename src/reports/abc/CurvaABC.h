#pragma once
// The ABC (Pareto) curve of the products over a period: sales of the till,
// standalone outgoing NF-e and returns ranked by revenue, margin or quantity,
// split into A, B and C, with D for stock that produced nothing; coverage,
// capital, alerts and a purchase suggestion per supplier around it. It
// writes nothing.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class TConexao;
class TConsulta;

enum class TBaseABC { baFaturamento, baMargem, baQuantidade };
QString TextoDaBase(TBaseABC base);
TBaseABC BaseDoTexto(const QString& texto);

struct TItemABC {
    int Codigo = 0;
    QString Descricao, CodBarra, Unidade, Grupo, Marca, Fornecedor;
    int FkGrupo = 0, FkMarca = 0, FkFornecedor = 0;
    bool TemGrade = false;
    Decimal Qtd, Valor, Custo;
    bool SemCusto = false;
    Decimal Estoque, CustoUnit, PrecoVenda, QtdMin;
    int DiasSemVenda = 0;
    QChar Classe = QLatin1Char('C');
    Decimal Acumulado;

    Decimal Margem() const { return Valor - Custo; }
    Decimal MargemPct() const;
    Decimal Capital() const;
    bool EhAB() const { return Classe == QLatin1Char('A') || Classe == QLatin1Char('B'); }
    Decimal Chave(TBaseABC base) const;
};

struct TResumoClasse {
    QChar Classe;
    int Itens = 0;
    Decimal Qtd, Valor, Custo, Capital, Estoque;
};

// One suggested purchase, in ranking order.
struct TLinhaSugestao {
    int Codigo = 0;
    QString Descricao, Unidade, Classe, Fornecedor;
    Decimal Estoque, Minimo, Cobertura, Sugestao, Custo, Total;
};

struct TFiltrosABC {
    int Empresa = 0;  // 0: all companies
    QDate Ini, Fim;
    TBaseABC Base = TBaseABC::baFaturamento;
    int Grupo = 0, Marca = 0, Fornecedor = 0;  // 0: no filter
    bool SoEstoque = false;
    int DiasAlvo = 0;  // kept when not positive
};

class TCurvaABC {
public:
    explicit TCurvaABC(TConexao& conexao) : FConexao(conexao) {}

    // Database errors leave here; the object is then discarded.
    void Calcular(const TFiltrosABC& filtros);
    QString Json() const;
    // The suggested purchases of one supplier, or of all when `fornecedor` < 0.
    QList<TLinhaSugestao> SugestaoCompra(int fornecedor) const;
    // The size/colour rows of one product with what they sold in the period.
    TConsulta CarregarGrade(int produto) const;

    const QList<TItemABC>& Itens() const { return FItens; }
    int DiasAlvo() const { return FDiasAlvo; }
    int Periodo() const { return FDias; }
    const TResumoClasse& Classe(int k) const { return FClasses[k]; }
    int Negativos() const { return FNegativos; }
    // Days of stock at the period's pace (-1 without pace).
    Decimal Cobertura(const TItemABC& item) const;
    Decimal Sugestao(const TItemABC& item) const;

    static constexpr int MaxItensRanqueados = 1200, MaxItensParados = 300, MaxPontosPareto = 120;

private:
    TConsulta AbrirConsulta(QString sql, const std::function<void(TConsulta&)>& vincular = {}) const;
    void LerProduto(const TConsulta& q, TItemABC& item) const;
    void CarregarMovimento();
    void CarregarParados();
    void Classificar();
    void Resumir();
    void LerTotaisDoCadastro();
    void LerRazao();
    Decimal CoberturaDe(const Decimal& qtd, const Decimal& estoque) const;
    Decimal CoberturaClasse(int k) const;
    Decimal CoberturaTotal() const;
    QString JsonItem(const TItemABC& item) const;
    QString JsonPareto() const;
    QString JsonAlertas() const;
    QString JsonCompras() const;
    QString JsonOpcoes() const;

    TConexao& FConexao;
    int FEmpresa = 0;
    QDate FIni, FFim;
    TBaseABC FBase = TBaseABC::baFaturamento;
    int FGrupo = 0, FMarca = 0, FFornecedor = 0;
    bool FSoEstoque = false;
    int FDiasAlvo = 30;
    QList<TItemABC> FItens;
    std::array<TResumoClasse, 4> FClasses;
    QString FRazao;
    int FSkuTotal = 0;
    Decimal FCapitalTotal;
    int FSemCustoQtd = 0;
    Decimal FSemCustoVl;
    int FNegativos = 0;
    int FDias = 1;
};

// The ABC panel's period presets: "mes", "mesant", "trim", "sem", "ano",
// "livre" (with both dates); anything else is "mes".
struct TPeriodoABC {
    QString Preset;
    QDate Ini, Fim;
};
TPeriodoABC DefinirPeriodoABC(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje);
