#pragma once
// "Ordem de Serviço": the editor of one order in three modes — a new order
// (already stored), an order altered, an order only viewed. The header, the
// lines of the three kinds with the barcode box, the discounts and totals,
// and the footer actions: finish (F3), bill (F8), receive (F9).
#include "services/os/EdicaoOS.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabBar;
class TDados;
class TGradeBS;

enum class TModoCadOS { Inclusao, Alteracao, Visualizacao };

class TfrmCadOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadOS(TDados& dados, int os, TModoCadOS modo, QWidget* dono = nullptr);

    int OS() const { return m_os; }
    // Writes the header when it was edited; false with the reason shown.
    bool GravarCabecalho();
    void LancarCodigoDeBarras();
    void ExcluirLinha();
    void Finalizar();
    void Faturar();
    void Receber();
    // "Execução da O.S" (F5): services started and finished, hours, extra fields.
    void AbrirExecucao();
    void RecarregarOS();
    QString Aba() const;

    QLineEdit *edtCliente = nullptr, *edtNome = nullptr, *edtDescricao = nullptr, *edtSerie = nullptr,
              *edtProduto = nullptr, *edtDescServicos = nullptr, *edtDescPecas = nullptr;
    // "Agendado para": the agenda's technician, date and time.
    QLineEdit *edtTecnicoAgenda = nullptr, *edtDataAgenda = nullptr, *edtHoraAgenda = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* dgItens = nullptr;
    QLabel *lblSituacao = nullptr, *lblServicos = nullptr, *lblPecas = nullptr, *lblMateriais = nullptr, *lblTotal = nullptr,
           *lblFinanceiro = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void MontarCabecalho(QWidget* area);
    void MontarItens(QWidget* area);
    void MontarRodape();
    void CarregarLinhas();
    void MostrarTotais();
    void AplicarDesconto(QLineEdit* campo, const QString& tipo);
    bool AprovarOrcamento();
    // The agenda boxes read into the header; false with the reason shown.
    bool LerAgenda(TCabecalhoOS& c);
    void ConferirConflitoAgenda();
    void Habilitar();

    TDados& m_dados;
    int m_os = 0;
    TModoCadOS m_modo;
    TCabecalhoOS m_cab;
    bool m_editado = false, m_carregando = false;
    QStandardItemModel* m_linhas = nullptr;
    QList<TLinhaOS> m_lista;
};
