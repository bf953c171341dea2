#pragma once
// "Ajuste de Estoque" (real balance) and "Ajuste de Estoque Fiscal": the list
// of the entries typed by hand in the period, and the entry page where an
// entry or exit (or a counted balance) is saved with its reason. The rules
// (checks, the balance and its journal row together, the grid's total) are in
// AjusteEstoque.
#include "catalog/AjusteEstoque.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TBotaoBS;
class TCabecalhoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TPainelBS;

class TfrmAcerta : public QDialog {
    Q_OBJECT
public:
    // `eixo` is the form's Tag: 1 real, 2 fiscal. `chave` is the permission key.
    TfrmAcerta(TDados& dados, TEixoAjuste eixo, const QString& chave, QWidget* dono = nullptr);

    // The list page.
    QDateEdit* edDe = nullptr;
    QDateEdit* edAte = nullptr;
    QLineEdit* edBusca = nullptr;
    QLabel* lblBusca = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* modelo = nullptr;
    TBotaoBS* btNovo = nullptr;
    // The entry page.
    QLineEdit* edProduto = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblSaldo = nullptr;
    QComboBox* cbMotivo = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* edQuantidade = nullptr;
    QLabel* lblQuantidade = nullptr;
    QCheckBox* chkContado = nullptr;
    TPainelBS* pnGrade = nullptr;
    TGradeBS* gradeVariantes = nullptr;
    TModeloConsulta* modeloVariantes = nullptr;
    QLabel* lblTotalGrade = nullptr;

    TFiltroAjustes Filtro() const;
    // Another screen (the selection by group) opens the window on a new entry
    // for this product.
    void Localiza_prodC(int cCodigo);
    bool NaLista() const;

public slots:
    void Listar();
    // "F5 · Atualizar": reloads and comes back to the same entry.
    void Atualizar();
    void Novo();
    void Gravar();
    void Cancelar();
    void Imprimir();
    void OrdenarPor(int coluna);
    void EscolherProduto();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    QWidget* MontarLista();
    QWidget* MontarCadastro();
    void MostrarProduto(const TProdutoDoAjuste& p);
    void SomarGrade();
    TDados& m_dados;
    TEixoAjuste m_eixo;
    QString m_chave;
    TCabecalhoBS* m_cabecalho = nullptr;
    QStackedWidget* m_paginas = nullptr;
    TColunaAjuste m_coluna = TColunaAjuste::Data;
    bool m_decrescente = false;
    bool m_podeIncluir = false;
    int m_produto = 0;
    TGradeAjuste m_grade;
};

// "F4 · Imprimir": the listed entries in the "ACERTA ESTOQUE" layout, shown
// in the report viewer.
void ImprimirAjustes(TDados& dados, TEixoAjuste eixo, const TFiltroAjustes& filtro);
