#pragma once
// The return lists: "Devolução de Venda" (TfrmDevolucao) and "Devolução de
// Compra" (TfrmDevolucaoCompra), one design over sales/devolucao: a period,
// state tabs, a search column chosen by clicking its title, and the returns
// controller's cancellation and NF-e behind the grid's menu.
#include "sales/devolucao/ListaDevolucoes.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPainter;
class QRect;
class TAbasBS;
class TBotaoBS;
class TCampoData;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmListaDevolucoes : public QWidget {
    Q_OBJECT
public:
    // `chave` is the menu item whose rights row shows "F2 · Novo" (INCLUIR) and "F3 · Alterar" (EDITAR).
    TfrmListaDevolucoes(TDados& dados, ListaDevolucoes::TTipo tipo, const QString& chave, QWidget* dono);

    TCampoData *cpDataInicial = nullptr, *cpDataFinal = nullptr;
    QLineEdit* edtLoc = nullptr;
    QLabel *lblLoc = nullptr, *lbTotal = nullptr;
    TAbasBS* abas = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btVisualizar = nullptr, *btImprimir = nullptr;
    // The sale list's print panel ("Impressão | Devolução"), hidden until F7.
    QWidget* pnlImpressao = nullptr;

public slots:
    void Filtrar();
    void ClicarTitulo(int coluna);
    void Novo();
    void Alterar();
    void Visualizar();
    // The open return (F3 · Alterar) in the editor.
    void Editor();
    void Imprimir();
    // The report of the current finalised return: the page, or the receipt roll.
    void ImprimirDevolucao(bool bobina);
    void Estornar();
    void AbrirNFe();
    void GerarNFe();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // In the editors' order of their own modes.
    enum class TModoEditor { Novo, Alterar, Visualizar };
    void AbrirEditor(TModoEditor modo);
    int Atual() const;
    QString SituacaoAtual() const;
    void AbrirNFeDe(int nfe);
    void AplicarPermissoes(const QString& chave);
    void AjustarColunas();
    void PintarCelulaDaCompra(QPainter* p, const QRect& r, const QModelIndex& i);
    TDados& d;
    ListaDevolucoes::TTipo m_tipo;
    int m_coluna = 0;
    bool m_decrescente = false;
    bool m_clicouTitulo = false;  // the titles show their plain captions from the first click on
    TModeloConsulta* m_modelo = nullptr;
    QPointer<QWidget> m_vista;  // the grid's viewport, whose width the columns share
};

class TfrmDevolucao : public TfrmListaDevolucoes {
    Q_OBJECT
public:
    TfrmDevolucao(TDados& dados, const QString& chave, QWidget* dono = nullptr);
};

class TfrmDevolucaoCompra : public TfrmListaDevolucoes {
    Q_OBJECT
public:
    TfrmDevolucaoCompra(TDados& dados, const QString& chave, QWidget* dono = nullptr);
};
