#pragma once
// The "Dados 1601" tab of the SPED Fiscal form: the card-payment totals of
// register 1601 typed by hand, one row per acquirer, each row stored by the
// rules as soon as a cell is changed; "Limpar Dados" empties the company's.
#include "fiscal/files/Dados1601.h"

#include <QAbstractTableModel>
#include <QWidget>

class TBotaoBS;
class TDados;
class TGradeBS;

class TModelo1601 : public QAbstractTableModel {
    Q_OBJECT
public:
    TModelo1601(TDados& dados, QObject* pai = nullptr) : QAbstractTableModel(pai), m_dados(dados) {}
    void Carregar(QList<TLinha1601> linhas);
    const TLinha1601& Linha(int i) const { return m_linhas[i]; }
    int rowCount(const QModelIndex& = {}) const override { return m_linhas.size(); }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int papel) override;
    bool insertRows(int linha, int quantas, const QModelIndex& pai = {}) override;

private:
    TDados& m_dados;
    QList<TLinha1601> m_linhas;
};

class TAba1601 : public QWidget {
    Q_OBJECT
public:
    explicit TAba1601(TDados& dados, QWidget* dono = nullptr);
    // Enables the grid and "Limpar Dados" and reloads them when the company types register 1601.
    void HabilitarGrade1601();
    void cxApagarDadosClick();

    TGradeBS* DBGrid1 = nullptr;
    TBotaoBS* cxApagarDados = nullptr;
    TModelo1601* qry1601 = nullptr;

private:
    void CarregarAdministradoras();
    TDados& m_dados;
};
