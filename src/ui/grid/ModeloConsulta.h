#pragma once
// A table model holding the rows of a query. The rows are read from the
// query once, when it is loaded; painting, scrolling and sorting work on the
// copy and never go back to the database. A large list is loaded on demand:
// the view asks for the next packet of rows as it scrolls to the end (sorting
// reads the rest first).
#include "ui/grid/PinturaGrade.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TConsulta;

class TModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool SomenteLeitura READ SomenteLeitura WRITE SetSomenteLeitura)
public:
    explicit TModeloConsulta(QObject* pai = nullptr);
    ~TModeloConsulta() override;

    // Copies every row of an opened query (opening it when it is not).
    void Carregar(TConsulta& consulta);
    // Takes an opened query read on demand (TConsulta::SobDemanda) and shows
    // its first packet; the rest comes as the view scrolls.
    void CarregarSobDemanda(std::unique_ptr<TConsulta> consulta);
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;
    // Fields and rows given directly (tests, in-memory lists).
    void Definir(const QStringList& campos, const QList<TTipoCampo>& tipos, std::vector<QVariantList> linhas);
    // Rows copied from queries so far: painting and sorting never add to it.
    qint64 LeiturasDaFonte() const { return m_leituras; }

    bool SomenteLeitura() const { return m_somenteLeitura; }
    void SetSomenteLeitura(bool v) { m_somenteLeitura = v; }
    QStringList Campos() const { return m_campos; }
    TTipoCampo Tipo(int coluna) const;
    QVariant Valor(int linha, int coluna) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;
    bool insertRows(int linha, int n, const QModelIndex& pai = {}) override;
    bool removeRows(int linha, int n, const QModelIndex& pai = {}) override;
    void sort(int coluna, Qt::SortOrder ordem = Qt::AscendingOrder) override;

private:
    QStringList m_campos;
    QList<TTipoCampo> m_tipos;
    std::vector<QVariantList> m_linhas;
    qint64 m_leituras = 0;
    std::unique_ptr<TConsulta> m_sobDemanda;
    bool m_somenteLeitura = false;
};

class TConexao;
// The rows of the query `abrir` opens, read on a read-only transaction of
// their own (a list never holds the shared transaction open).
void CarregarEmLeitura(TModeloConsulta& modelo, TConexao& conexao, const std::function<void(TConsulta&)>& abrir);

// Orders two values of one field (nulls first).
int CompararValores(const QVariant& a, const QVariant& b);

// A read-only list's columns: the field, its kind, its title and width.
struct TColunaDeLista {
    const char* Campo;
    TTipoCampo Tipo;
    const char* Titulo;
    int Largura;
};
class TGradeBS;
// Puts `linhas` (one value per column, in order) into the model shown by the
// grid, with the columns' titles and widths.
void MostrarLinhas(TGradeBS* grade, TModeloConsulta* modelo, const std::vector<TColunaDeLista>& colunas,
                   std::vector<QVariantList> linhas);
