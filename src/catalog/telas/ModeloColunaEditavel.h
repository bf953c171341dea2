#pragma once
// A grid model of which only one column takes typing: what is typed there
// goes to the window, which saves it and answers whether the cell keeps it.
#include "ui/grid/EncerrarEdicao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <functional>

class TModeloColunaEditavel : public TModeloConsulta {
public:
    TModeloColunaEditavel(QObject* pai, int coluna, std::function<bool(int linha, const QVariant& digitado)> gravar)
        : TModeloConsulta(pai), m_coluna(coluna), m_gravar(std::move(gravar)) {}
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = TModeloConsulta::flags(i);
        if (i.column() != m_coluna) f &= ~Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int papel) override {
        if (papel != Qt::EditRole || i.column() != m_coluna) return TModeloConsulta::setData(i, v, papel);
        return m_gravar(i.row(), v);
    }
    // Shows a value in a cell without saving it.
    bool Mostrar(const QModelIndex& i, const QVariant& v) { return TModeloConsulta::setData(i, v, Qt::EditRole); }

private:
    int m_coluna;
    std::function<bool(int, const QVariant&)> m_gravar;
};

