#pragma once
// "NFS-e Emitidas": the service invoices of the company's orders by period,
// taker and situation, with their counters, and the actions on the selected
// record: consult it (F6), cancel it (F4), open its link (F7), show its XML
// (F8), show its DANFSE (F9: the program's own page for a note in the IPM
// layout, the PDF otherwise), send it by WhatsApp (F10), print the 80 mm
// DANFSE (the grid's menu) and delete a record that never became a note.
// The rules live in TDmNFSe, ConsoleNFSe and DanfsePagina.
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

// Opens a file the console wrote, the DANFSE PDF of F9 or the XML of F8,
// with the system's program for it (tests replace it).
std::function<void(const QString& arquivo)>& AbrirArquivoDoConsole();

class TfrmConsNFSe : public QWidget {
    Q_OBJECT
public:
    TfrmConsNFSe(TDados& dados, QWidget* dono);
    ~TfrmConsNFSe() override;
    void CarregarLista();
    int CodigoAtual() const;
    // The DANFSE page of the selected row: written to a new file (its path
    // in `oArquivo`), then shown in the viewer when `aMostrar`.
    void DanfseHtml(bool aMostrar, QString& oArquivo);
    // The thermal DANFSE of the selected row on this computer's receipt printer.
    void ImprimirDanfse80mm();

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edBusca = nullptr;
    QTabBar* abas = nullptr;
    QWidget* barraFiltros = nullptr;
    QLabel *lbPeriodo = nullptr, *lbAte = nullptr;
    TBotaoBS* btFiltrar = nullptr;
    TGradeBS* grade = nullptr;
    QLabel *lbPendentes = nullptr, *lbAutorizadas = nullptr, *lbCanceladas = nullptr, *lbComErro = nullptr;
    QLabel *lbRodape = nullptr;
    TBotaoBS *btCancelar = nullptr, *btAtualizar = nullptr, *btConsultar = nullptr, *btLink = nullptr, *btXml = nullptr,
             *btDanfse = nullptr, *btWhats = nullptr, *btExcluirNfse = nullptr, *btSair = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Consultar();
    void Cancelar();
    void AbrirLink();
    void VerXml();
    void Danfse();
    void EnviarWhats();
    void Excluir();
    void AtualizarContadores();
    void PosicionarFiltros();
    void AjustarColunas();
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
