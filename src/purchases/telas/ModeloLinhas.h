#pragma once
// A grid model over rows the purchase rules return (column → value), with
// the columns shown, their captions, which ones the operator may edit and
// where an edit goes (a rule that answers with a refusal or nothing).
#include "purchases/entrada/LinhaDoBanco.h"
#include "registers/Recusa.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPair>
#include <QSet>
#include <functional>

class TModeloLinhas : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColuna {
        QString Campo, Titulo;
        int Casas = -1;  // decimals shown; -1 for text
        bool Editavel = false;
    };
    TModeloLinhas(QList<TColuna> colunas, QObject* pai = nullptr) : QAbstractTableModel(pai), m_colunas(std::move(colunas)) {}
    void Carregar(QList<TLinha> linhas);
    const TLinha& Linha(int i) const { return m_linhas[i]; }
    int rowCount(const QModelIndex& = {}) const override { return m_linhas.size(); }
    int columnCount(const QModelIndex& = {}) const override { return m_colunas.size(); }
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int papel) override;

    std::function<TRecusa(const TLinha& linha, const QString& campo, const QVariant& valor)> AoEditar;
    std::function<void()> DepoisDeEditar;
    // Optional colours of a row (background, text; an invalid colour keeps the grid's).
    std::function<QPair<QColor, QColor>(int linha)> CoresDaLinha;

private:
    QList<TColuna> m_colunas;
    QList<TLinha> m_linhas;
};
