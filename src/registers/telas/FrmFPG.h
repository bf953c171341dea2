/*
 * Declares a Qt screen built around two pages, a list and a form, with a stacked widget to hold
 * them. The slots are the actions of the screen, and the members keep its state between them: the
 * list's filter in m_filtro and one complete payment method in m_forma. The widgets are public, so
 * code outside the class can read and drive them directly.
 */
#pragma once
// "Formas de Pagamento": the payment methods, listed by situation, created,
// altered, made inactive, deleted while never used, and printed. The rules
// are in CadastroFormas and FormasPagamento.
#include "registers/CadastroFormas.h"
#include "registers/telas/PecasDasTelas.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmFPG : public QWidget {
    Q_OBJECT
public:
    TfrmFPG(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    // List page.
    TBotaoBS* btCartao[3] = {};
    // Like the other widget pointers here, it starts null and can be used once it has been
    // assigned.
    QLineEdit* edBusca = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbResumo = nullptr;
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TBotaoBS* btExcluir = nullptr;
    // Form page.
    QTabWidget* abas = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cbTipo = nullptr;
    QLabel* lbDicaTipo = nullptr;
    QComboBox* cbDestino = nullptr;
    QLabel* lbDicaDestino = nullptr;
    QComboBox* cbConta = nullptr;
    QComboBox* cbAtalho = nullptr;
    QCheckBox* ckAtiva = nullptr;
    QCheckBox* ckNaVenda = nullptr;
    QCheckBox* ckNoFinanceiro = nullptr;
    QCheckBox* ckCreditoCliente = nullptr;
    QCheckBox* ckCedulas = nullptr;
    QCheckBox* ckCaptura = nullptr;
    QLineEdit* edTaxa = nullptr;
    QLineEdit* edDias = nullptr;
    QLineEdit* edParcelas = nullptr;
    QLineEdit* edIntervalo = nullptr;
    QComboBox* cbAdministradora = nullptr;
    QComboBox* cbBandeira = nullptr;
    QComboBox* cbProvedor = nullptr;
    QComboBox* cbFinanciamento = nullptr;

    // Null until m_modelo is assigned; the caller gets the screen's own model, not a copy.
    TModeloConsulta* Modelo() const { return m_modelo; }
    bool NoFormulario() const;
    int CodigoAtual() const;

public slots:
    void Listar();
    void Novo();
    void Alterar();
    void Gravar();
    void Cancelar();
    void Excluir();
    void Imprimir();
    void EscolherSituacao(int situacao);
    void EscolherColuna(int coluna);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* MontarLista();
    QWidget* MontarFormulario();
    void Preencher(const TFormaCompleta& f);
    void AplicarRegras();
    void Focar(const QString& campo);
    // A reference, not a copy: the TDados bound at construction has to outlive the screen.
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroFormas m_filtro;
    TFormaCompleta m_forma;
    TModeloConsulta* m_modelo = nullptr;
    QStackedWidget* m_paginas = nullptr;
    bool m_preenchendo = false;
};
