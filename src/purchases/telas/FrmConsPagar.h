#pragma once
// "Contas a Pagar": the company's payables by status card, supplier, period
// and the search of the sorted column, with the batch marks, the payments of
// the current title on "Parcelas pagas", and every action on them: new (F2),
// correct (F3), delete, settle (F7), batch (F8), reverse (F11), print (F4).
#include "purchases/pagar/BaixaPagar.h"
#include "purchases/pagar/ListaPagar.h"
#include "registers/telas/PecasDasTelas.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsPagar : public QWidget {
    Q_OBJECT
public:
    TfrmConsPagar(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QLabel* lbPeriodo = nullptr;
    TGradeBS* grade = nullptr;
    TGradeBS* gradePagamentos = nullptr;
    QWidget* gaveta = nullptr;
    QCheckBox* ckTodos = nullptr;
    TBotaoBS* btCartao[5] = {};
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TBotaoBS* btExcluir = nullptr;
    TBotaoBS* btBaixar = nullptr;
    TBotaoBS* btLote = nullptr;
    TBotaoBS* btEstornar = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbAPagar = nullptr;
    QLabel* lbPago = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroPagar& Filtro() const { return m_filtro; }
    int CodigoAtual() const;
    int FornecedorEscolhido() const;

    // The windows and the supervisor's question the actions open, replaced by tests.
    std::function<void(int titulo)> AbrirBaixa;
    std::function<void(const TLotePagar& lote)> AbrirLote;
    std::function<void(int titulo)> AbrirTitulo;
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Filtrar();
    void Atualizar();
    void EscolherCartao(int cartao);
    void EscolherColuna(int coluna);
    void Novo();
    void Alterar();
    void Excluir();
    void Baixar();
    void BaixarEmLote();
    void Estornar();
    void Imprimir();
    void MarcarTodos(bool marcar);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LerPagamentos();
    void AplicarCartao();
    void Posicionar(int codigo);
    void CliqueNaLinha(const QModelIndex& i);
    void PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i);
    QString SituacaoDaLinha(int linha) const;
    int PagamentoAtual() const;
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroPagar m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    TModeloConsulta* m_pagamentos = nullptr;
    QTimer* m_espera = nullptr;
    bool m_filtrando = false;
    // The main window whose home counters this list changes (its tab is the parent once adopted).
    QPointer<QWidget> m_dono;
};
