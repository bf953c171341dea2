#pragma once
// The product register's price-table page: the product against every
// active price table of the company, with the product's own price typed in
// each table of per-product prices. A price is saved as soon as it is typed.
#include "catalog/PrecoPorTabela.h"

#include <QWidget>

class TDados;
class TGradeBS;
class TModeloConsulta;
class QLabel;

class TPainelPrecoPorTabela : public QWidget {
    Q_OBJECT
public:
    TPainelPrecoPorTabela(TDados& dados, QWidget* pai = nullptr);
    // Loads the rows of the product; 0 or less leaves the grid empty.
    void Carregar(int produto);
    // Takes the price being typed in the grid, if any, and saves it.
    void ConfirmarEdicao();

    TGradeBS* grade = nullptr;
    QLabel* lblVazio = nullptr;
    const QList<TPrecoPorTabela>& Linhas() const { return m_linhas; }

private:
    void Mostrar();
    bool GravarLinha(int linha, const QVariant& texto);

    TDados& m_dados;
    int m_produto = 0;
    QList<TPrecoPorTabela> m_linhas;
    TModeloConsulta* m_modelo = nullptr;
};
