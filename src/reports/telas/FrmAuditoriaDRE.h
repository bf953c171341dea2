#pragma once
// "DRE - Auditoria dos Dados": subject by subject, the records that distort
// the income statement, each correctable in its own list. Tabs load when
// first opened, again with F5 and after every correction.
#include "reports/dre/AuditorDRE.h"
#include "reports/dre/ListasAuditoriaDRE.h"

#include <QDialog>
#include <array>

class TDados;
class TBotaoBS;
class TGradeBS;
class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTabWidget;

class TfrmAuditoriaDRE : public QDialog {
public:
    TfrmAuditoriaDRE(TDados& dados, QWidget* dono);
    // The active tab's first (F2) and second (F3) action; F5 reloads it.
    void Acao1();
    void Acao2();
    void CarregarAba(int aba);
    const TListaAuditoria& Lista(int aba) const { return FAbas[aba].Lista; }
    int AbaAtual() const;
    void SelecionarLinha(int aba, int linha);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct TAba {
        TGradeBS* Grade = nullptr;
        QStandardItemModel* Modelo = nullptr;
        TBotaoBS* Botao1 = nullptr;
        TBotaoBS* Botao2 = nullptr;
        TListaAuditoria Lista;
        bool FCarregada = false;
        int FQtd = 0;
        Decimal FValor;
    };
    QWidget* CriarPagina(int aba, const QString& explicacao, QWidget* entradas, const QString& legenda1, const QString& legenda2);
    void Iniciar();
    void Recarregar() { CarregarAba(AbaAtual()); }
    void EscreverResumo();
    void Selecionou(int aba);
    const TLinhaAuditoria* Linha(int aba) const;
    TContagemAuditoria Contagem(int aba) const;

    void CorrigirDevolucoes();
    void AplicarAoTitulo();
    void TodosDoFornecedor();
    void GravarCusto();
    void AplicarSugeridos();
    void ClassificarConta();
    void CorrigirCusto(bool dividir);
    void CancelarVendasVazias();
    void ImprimirNfce();

    TDados& FDados;
    bool FIniciado = false;
    std::array<TAba, QtdAbasAuditoria> FAbas;
    QTabWidget* FPaginas;
    QLabel* lbResumo;
    QComboBox* cbConta = nullptr;
    QLineEdit* edtCusto = nullptr;
    QComboBox* cbGrupo = nullptr;
    QLineEdit* edtNovoCusto = nullptr;
    QLineEdit* edtFator = nullptr;
};
